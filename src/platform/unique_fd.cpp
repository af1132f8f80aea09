#include "platform/unique_fd.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace ms {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) reset(other.release());
  return *this;
}

int UniqueFd::release() noexcept { return std::exchange(fd_, -1); }

void UniqueFd::reset(int fd) noexcept {
  const int old = std::exchange(fd_, fd);
  if (old >= 0) {
    const int saved = errno;  // a close in a destructor leaves the errno being reported alone
    ::close(old);
    errno = saved;
  }
}

int UniqueFd::close() noexcept {
  if (::close(release()) == 0) return 0;
  return errno;
}

}  // namespace ms
