#pragma once
// An output stream buffer over a file descriptor that keeps the first write error,
// so a program can tell its output was cut off (a full disk, /dev/full, a closed
// standard output) and say so instead of ending as if all was written.

#include <streambuf>
#include <string>

#include "platform/unique_fd.h"

namespace ms {

class FdOutput : public std::streambuf {
 public:
  // Owns `fd` from now. A descriptor that is not open now is never written to nor
  // closed (it may be reused by a file opened later): every write fails then as on a
  // closed descriptor.
  explicit FdOutput(int fd);
  ~FdOutput() override;
  FdOutput(const FdOutput&) = delete;
  FdOutput& operator=(const FdOutput&) = delete;

  // The errno of the first failed write or close; 0 while all went out.
  int failure() const { return failure_; }
  // Writes what is buffered and closes the descriptor; false when anything failed.
  bool close();

 protected:
  int_type overflow(int_type c) override;
  int sync() override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;

 private:
  bool flushBuffer();
  bool writeAll(const char* p, size_t n);

  UniqueFd fd_;  // empty when it was not open at the start, and once closed
  int failure_ = 0;
  std::string buffer_;
};

// The text of an errno value, as a program's own message shows it.
std::string errnoText(int errnoValue);

}  // namespace ms
