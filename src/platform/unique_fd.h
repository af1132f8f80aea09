#pragma once
// A file descriptor with one owner: it closes when its owner ends, on every path out,
// so no error path needs a close of its own and nothing closes a descriptor it was
// only lent.

namespace ms {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) noexcept : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  // Closes what it holds; an error closing then has no one left to hear it.
  ~UniqueFd() { reset(); }

  int get() const noexcept { return fd_; }
  bool valid() const noexcept { return fd_ >= 0; }
  // Hands the descriptor over: this one closes nothing after.
  int release() noexcept;
  // Closes what it holds (errors unheard) and takes `fd`.
  void reset(int fd = -1) noexcept;
  // Closes now, for a caller that reports a failed close: 0 when it closed, else the
  // errno of ::close (EINTR too: the descriptor is gone on Linux all the same; EBADF
  // when nothing was held). It holds nothing after, either way.
  int close() noexcept;

 private:
  int fd_ = -1;
};

}  // namespace ms
