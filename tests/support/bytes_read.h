#pragma once
// The bytes this process has read with read() and pread() so far, for tests that
// hold how much of a file a reader takes in.

#include <cstdint>
#include <fstream>
#include <string>

namespace ms::testing {

// -1 where the system does not say. The count takes in its own reads too, a few
// dozen bytes.
inline int64_t bytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  int64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

}  // namespace ms::testing
