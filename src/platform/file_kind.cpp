/*
 * One stat call, which follows links, settles the answer: when it fails its errno gives the
 * reason, otherwise the file type does.
 */
#include "platform/file_kind.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace ms {

std::string notARegularFile(const std::string& host) {
  struct stat st;
  if (host.empty()) return "";
  if (::stat(host.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return "";
    std::string reason = std::strerror(errno);
    // Only the first letter is lowered, through unsigned char because tolower is undefined for
    // negative values other than EOF.
    if (!reason.empty()) reason[0] = char(std::tolower(static_cast<unsigned char>(reason[0])));
    return reason;
  }
  if (S_ISREG(st.st_mode)) return "";
  if (S_ISDIR(st.st_mode)) return "is a directory";
  const char* what = S_ISFIFO(st.st_mode)  ? "a FIFO"
                     : S_ISSOCK(st.st_mode) ? "a socket"
                     : S_ISCHR(st.st_mode)  ? "a character device"
                     : S_ISBLK(st.st_mode)  ? "a block device"
                                            : "something";
  return std::string("is ") + what + ", not a regular file";
}

}  // namespace ms
