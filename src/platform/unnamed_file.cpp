#include "platform/unnamed_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace ms {

std::string scratchDirectory() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? dir : "/tmp";
}

UniqueFd openUnnamedFile(const std::string& directory) {
  int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return UniqueFd(fd);
  // EISDIR or EOPNOTSUPP: a kernel or file system without it. A missing directory
  // fails the same below.
  std::string name = directory + "/mailsift-XXXXXX";
  fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(name.c_str());
  return UniqueFd(fd);
}

}  // namespace ms
