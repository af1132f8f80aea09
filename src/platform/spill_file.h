#pragma once
// Bytes set aside on disk, in a file no directory lists: it is gone when its owner
// ends or the program dies, whatever happens. For output that must wait its turn
// without holding memory the size of itself.

#include <cstddef>
#include <ostream>

#include "platform/unique_fd.h"

namespace ms {

class SpillFile {
 public:
  // Appends; false when the file cannot be made or written (a full disk, no
  // $TMPDIR): what was appended before stays, and the caller holds the rest itself.
  bool append(const char* data, size_t size);
  // Everything appended, in order, to `out`; false when it cannot be read back or
  // `out` fails. The file is empty after, either way.
  bool copyTo(std::ostream& out);
  bool empty() const { return size_ == 0; }

 private:
  UniqueFd fd_;
  size_t size_ = 0;
  bool failed_ = false;
};

}  // namespace ms
