#pragma once
// An output stream buffer over a file descriptor that keeps the first write error,
// so a program can tell its output was cut off (a full disk, /dev/full, a closed
// standard output) and say so instead of ending as if all was written.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <streambuf>
#include <string>
#include <thread>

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

  // The errno of the first failed write or close; 0 while all went out (as far as
  // the writes handed to the writer thread have gone).
  int failure() const { return failure_.load(); }
  // Writes what is buffered and closes the descriptor; false when anything failed.
  bool close();

 protected:
  int_type overflow(int_type c) override;
  int sync() override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;

 private:
  bool flushBuffer();
  bool writeAll(const char* p, size_t n);
  // A full buffer handed to the writer thread (started with the first), whose writes
  // go on while the next fills; written here when no thread can be started.
  bool handOver();
  // Until the writer thread has written what it was handed.
  void awaitWriter();
  void writerLoop();

  UniqueFd fd_;  // empty when it was not open at the start, and once closed
  std::atomic<int> failure_ = 0;
  std::string buffer_;
  // The writer thread and what it writes: `handed` while it has a buffer to write.
  std::string handed_;
  std::thread writer_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool writing_ = false, stopping_ = false, noWriter_ = false;
};

// The text of an errno value, as a program's own message shows it.
std::string errnoText(int errnoValue);

}  // namespace ms
