/*
 * Refreshes a file's known length when a read comes back short of it, and after the end hook
 * returns.
 */
#include "text/follow_wait.h"

#include <sys/stat.h>

namespace ms {
namespace {

void lookAgain(int fd, int64_t& length) {
  // A failed fstat leaves the length as it was.
  struct stat st;
  if (::fstat(fd, &st) == 0) length = st.st_size;
}

}  // namespace

void FollowWait::lookAtLength(int fd, int64_t at, ssize_t got, size_t asked, int64_t& length) const {
  if (at + got < length && size_t(got) < asked) lookAgain(fd, length);
  if (on() && at + got > length) length = at + got;
}

void FollowWait::wait(int fd, int64_t bytesRead, int64_t& length) const {
  hook(bytesRead);
  lookAgain(fd, length);
}

}  // namespace ms
