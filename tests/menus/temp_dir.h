#pragma once
// A scratch directory (named apart from the disk-layer tests' TempDir, as both may
// link into one test program) for tests that rename, delete and list real files, removed
// with everything in it at the end of the test.

#include <sys/stat.h>
#include <sys/time.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace ms::testing {

struct LocalTime {
  int year, month, day, hour, minute;
};

class ListingDir {
 public:
  ListingDir() {
    char pattern[] = "/tmp/ms-menus-XXXXXX";
    path_ = ::mkdtemp(pattern);
  }
  ~ListingDir() { std::filesystem::remove_all(path_); }
  ListingDir(const ListingDir&) = delete;
  ListingDir& operator=(const ListingDir&) = delete;

  const std::string& path() const { return path_; }
  std::string host(const std::string& name) const { return path_ + "/" + name; }
  // The directory as the program speaks it: upper case, "\" separators, ending in "\".
  std::string dosPath() const {
    std::string dos = path_ + "/";
    for (char& c : dos) {
      if (c == '/') c = '\\';
      else if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
    return dos;
  }

  void write(const std::string& name, const std::string& content) const {
    std::ofstream(host(name), std::ios::binary) << content;
  }
  void writeSized(const std::string& name, size_t size, LocalTime when) const {
    write(name, std::string(size, 'x'));
    touch(name, when);
  }
  void touch(const std::string& name, LocalTime when) const {
    std::tm t{};
    t.tm_year = when.year - 1900;
    t.tm_mon = when.month - 1;
    t.tm_mday = when.day;
    t.tm_hour = when.hour;
    t.tm_min = when.minute;
    t.tm_isdst = -1;
    std::time_t seconds = std::mktime(&t);
    timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimes(host(name).c_str(), times);
  }
  void makeDirectory(const std::string& name) const { std::filesystem::create_directory(host(name)); }

  bool exists(const std::string& name) const { return std::filesystem::exists(host(name)); }
  std::string read(const std::string& name) const {
    std::ifstream in(host(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::string path_;
};

}  // namespace ms::testing
