/*
 * Makes files of known size and time, and takes snapshots of the directory that a test can compare
 * before and after an operation.
 */
#include "support/listing_dir.h"

#include <sys/time.h>

#include <ctime>
#include <filesystem>

namespace ms::testing {

std::string ListingDir::dosPath() const {
  std::string dos = path() + "/";
  for (char& c : dos) {
    if (c == '/') c = '\\';
    else if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return dos;
}

// The set sorts the entries, as directory_iterator promises no order.
std::set<std::string> ListingDir::listing() const {
  std::set<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(path()))
    entries.insert(entry.path().filename().string() + " " +
                   (entry.is_regular_file() ? std::to_string(entry.file_size()) : std::string("dir")));
  return entries;
}

void ListingDir::writeSized(const std::string& name, size_t size, LocalTime when) const {
  write(name, std::string(size, 'x'));
  // Comes after the write, which would set the modification time to now.
  touch(name, when);
}

void ListingDir::touch(const std::string& name, LocalTime when) const {
  std::tm t{};
  // tm counts years from 1900 and months from 0, so March 1994 is 94 and 2.
  t.tm_year = when.year - 1900;
  t.tm_mon = when.month - 1;
  t.tm_mday = when.day;
  t.tm_hour = when.hour;
  t.tm_min = when.minute;
  // Lets mktime work out whether daylight saving applies on that date.
  t.tm_isdst = -1;
  std::time_t seconds = std::mktime(&t);
  timeval times[2] = {{seconds, 0}, {seconds, 0}};
  ::utimes(host(name).c_str(), times);
}

}  // namespace ms::testing
