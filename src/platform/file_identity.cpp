/*
 * Reduces a stat result to device, inode, size and whether it is a regular file, for an open
 * descriptor or a path.
 */
#include "platform/file_identity.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/files.h"

namespace ms {
namespace {

FileIdentity identityOf(const struct stat& st) {
  return {uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_size), S_ISREG(st.st_mode)};
}

}  // namespace

FileIdentity identityOfFd(int fd, const std::string& path) {
  struct stat st;
  if (::fstat(fd, &st) != 0) throwErrno(errno, path);
  return identityOf(st);
}

std::optional<FileIdentity> identityOfPath(const std::string& path) {
  struct stat st;
  // Any failure gives nothing, a refused search permission as much as a missing name.
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return identityOf(st);
}

}  // namespace ms
