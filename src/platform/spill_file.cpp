/*
 * Pieces are appended to an unnamed scratch file opened on the first append; copyTo reads them
 * back by offset and then drops the file. size_ counts only pieces written whole, and both the cut
 * after a failed write and the reading back go by it.
 */
#include "platform/spill_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/unnamed_file.h"

namespace ms {
namespace {

constexpr size_t kCopyPiece = size_t(1) << 20;

bool writeWhole(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= size_t(w);
  }
  return true;
}

}  // namespace

bool SpillFile::append(const char* data, size_t size) {
  // failed_ is never cleared, so nothing is written after a cut, which leaves the descriptor's
  // offset past the end.
  if (failed_) return false;
  if (!fd_.valid()) fd_ = openUnnamedFile(scratchDirectory());
  if (!fd_.valid() || !writeWhole(fd_.get(), data, size)) {
    // A part of this piece may have gone out: cut the file back to what was whole.
    if (fd_.valid() && ::ftruncate(fd_.get(), off_t(size_)) != 0) fd_.reset();
    failed_ = true;
    return false;
  }
  size_ += size;
  return true;
}

bool SpillFile::copyTo(std::ostream& out) {
  bool whole = true;
  std::string piece(kCopyPiece, '\0');
  for (size_t at = 0; at < size_ && whole;) {
    // pread takes its own offset, so the copy starts at 0 though writing left the descriptor at
    // the end.
    const ssize_t r = ::pread(fd_.get(), piece.data(), std::min(piece.size(), size_ - at), off_t(at));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      whole = false;
      break;
    }
    out.write(piece.data(), r);
    whole = bool(out);
    at += size_t(r);
  }
  fd_.reset();
  size_ = 0;
  return whole;
}

}  // namespace ms
