#pragma once
// The part of a text file that knows the file may not stand still: the wait at the
// end of a file still being written (a followed file), and the length of a plain file
// looked at again when a read finds it changed.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace ms {

struct FollowWait {
  // Called where a read meets the end, with the bytes read so far; returns once the
  // file may hold more, or throws (see TextFile::setEndHook). Empty: the end ends.
  std::function<void(int64_t bytesRead)> hook;

  bool on() const { return bool(hook); }
  // After a read of `asked` bytes at offset `at` of the plain file `fd` brought
  // `got`: a read short of `length` (the length seen so far) finds the file shrunk,
  // and it now ends where it ends, so the bytes that are gone are not walked one by
  // one as Ctrl-Z stops; a file still written that grew past it is as long as read.
  void lookAtLength(int fd, int64_t at, ssize_t got, size_t asked, int64_t& length) const;
  // Waits at the end, `bytesRead` into the file, until it may hold more; then its
  // length is looked at anew.
  void wait(int fd, int64_t bytesRead, int64_t& length) const;
};

}  // namespace ms
