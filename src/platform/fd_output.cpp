#include "platform/fd_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ms {
namespace {
// A megabyte: a large output goes out in few writes, each of which wakes a reader.
constexpr size_t kBufferBytes = 1024 * 1024;
}

FdOutput::FdOutput(int fd) : fd_(::fcntl(fd, F_GETFD) != -1 ? fd : -1) {
  buffer_.reserve(kBufferBytes);
  setp(buffer_.data(), buffer_.data());
}

FdOutput::~FdOutput() { flushBuffer(); }

bool FdOutput::writeAll(const char* p, size_t n) {
  if (n == 0) return failure_ == 0;
  if (failure_) return false;
  if (!fd_.valid()) {
    failure_ = EBADF;
    return false;
  }
  while (n > 0) {
    const ssize_t done = ::write(fd_.get(), p, n);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      // A write that takes nothing and reports nothing is a full device all the same.
      failure_ = done < 0 ? errno : ENOSPC;
      return false;
    }
    p += done;
    n -= size_t(done);
  }
  return true;
}

bool FdOutput::flushBuffer() {
  const bool ok = writeAll(buffer_.data(), buffer_.size());
  buffer_.clear();
  return ok;
}

FdOutput::int_type FdOutput::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return sync() == 0 ? traits_type::not_eof(c) : c;
  const char byte = traits_type::to_char_type(c);
  return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize FdOutput::xsputn(const char* s, std::streamsize n) {
  if (failure_) return 0;
  if (buffer_.size() + size_t(n) > kBufferBytes && !flushBuffer()) return 0;
  if (size_t(n) >= kBufferBytes) return writeAll(s, size_t(n)) ? n : 0;
  buffer_.append(s, size_t(n));
  return n;
}

int FdOutput::sync() { return flushBuffer() ? 0 : -1; }

bool FdOutput::close() {
  bool ok = flushBuffer();
  if (fd_.valid()) {
    const int closeFailed = fd_.close();
    if (closeFailed && !failure_) failure_ = closeFailed;
  }
  return ok && failure_ == 0;
}

std::string errnoText(int errnoValue) { return std::strerror(errnoValue); }

}  // namespace ms
