#pragma once
// A scratch directory for tests that rename, delete and list real files: files of a
// given size and time, and the directory as the program speaks it.

#include <cstddef>
#include <set>
#include <string>

#include "support/scratch_dir.h"

namespace ms::testing {

struct LocalTime {
  int year, month, day, hour, minute;
};

class ListingDir : public ScratchDir {
 public:
  ListingDir() : ScratchDir("listing") {}

  std::string host(const std::string& name) const { return *this / name; }
  // The directory as the program speaks it: upper case, "\" separators, ending in "\".
  std::string dosPath() const;

  void writeSized(const std::string& name, size_t size, LocalTime when) const;
  // Sets the file's times to `when`, local time.
  void touch(const std::string& name, LocalTime when) const;
  // The names in the directory, with their sizes: what a rename, a delete or a write
  // would change.
  std::set<std::string> listing() const;
};

}  // namespace ms::testing
