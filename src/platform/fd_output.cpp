/*
 * Output gathers in one buffer while a background thread, started at the first hand-over, writes
 * the previous full one. Flushing, closing and writes of a megabyte or more first wait for that
 * thread, then write on the calling thread, so bytes reach the descriptor in order. The first
 * errno stays in failure_, and later writes fail because of it.
 */
#include "platform/fd_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace ms {
namespace {
// A megabyte: a large output goes out in few writes, each of which wakes a reader.
constexpr size_t kBufferBytes = 1024 * 1024;
}

FdOutput::FdOutput(int fd) : fd_(::fcntl(fd, F_GETFD) != -1 ? fd : -1) {
  buffer_.reserve(kBufferBytes);
  // The put area is empty, so each character goes through overflow and each block through xsputn;
  // buffer_ alone holds the pending bytes.
  setp(buffer_.data(), buffer_.data());
}

FdOutput::~FdOutput() {
  // Flushing waits for the writer, so writing_ is false when stopping_ is set and the loop
  // returns.
  flushBuffer();
  if (writer_.joinable()) {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    writer_.join();
  }
}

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
  awaitWriter();
  const bool ok = writeAll(buffer_.data(), buffer_.size());
  buffer_.clear();
  return ok;
}

void FdOutput::awaitWriter() {
  if (!writer_.joinable()) return;
  std::unique_lock lock(mutex_);
  // Once this returns, handed_ is this thread's to touch until writing_ is set again.
  changed_.wait(lock, [this] { return !writing_; });
}

bool FdOutput::handOver() {
  if (!writer_.joinable() && !noWriter_) {
    try {
      writer_ = std::thread([this] { writerLoop(); });
    } catch (const std::system_error&) {
      noWriter_ = true;  // a system that starts no thread gets its writes here
    }
  }
  if (noWriter_) return flushBuffer();
  awaitWriter();
  if (failure_) return false;
  {
    const std::lock_guard lock(mutex_);
    // The writer is idle here; the swap brings back its written buffer, whose old bytes are
    // cleared below and whose capacity is reused.
    handed_.swap(buffer_);
    writing_ = true;
  }
  changed_.notify_all();
  buffer_.clear();
  if (buffer_.capacity() < kBufferBytes) buffer_.reserve(kBufferBytes);
  return true;
}

void FdOutput::writerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return writing_ || stopping_; });
    if (!writing_) return;
    // Written without the lock: writing_, still true, keeps the other thread off handed_.
    lock.unlock();
    writeAll(handed_.data(), handed_.size());
    lock.lock();
    writing_ = false;
    changed_.notify_all();
  }
}

FdOutput::int_type FdOutput::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return sync() == 0 ? traits_type::not_eof(c) : c;
  const char byte = traits_type::to_char_type(c);
  return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize FdOutput::xsputn(const char* s, std::streamsize n) {
  if (failure_) return 0;
  if (size_t(n) >= kBufferBytes) return flushBuffer() && writeAll(s, size_t(n)) ? n : 0;
  // A full buffer goes to the writer thread, which writes it while this one fills.
  if (buffer_.size() + size_t(n) > kBufferBytes && !handOver()) return 0;
  buffer_.append(s, size_t(n));
  return n;
}

int FdOutput::sync() { return flushBuffer() ? 0 : -1; }

bool FdOutput::close() {
  bool ok = flushBuffer();
  if (fd_.valid()) {
    const int closeFailed = fd_.close();
    // An earlier write error is kept over the close's own.
    if (closeFailed && !failure_) failure_ = closeFailed;
  }
  return ok && failure_ == 0;
}

std::string errnoText(int errnoValue) { return std::strerror(errnoValue); }

}  // namespace ms
