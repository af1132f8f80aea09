#pragma once
// Which file a name or an open descriptor stands for, and how big it is: what tells
// a file that was replaced under its name, or cut short, from one that only grew.

#include <cstdint>
#include <optional>
#include <string>

namespace ms {

struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  // A regular file, not a FIFO, socket, device or directory.
  bool regular = true;

  bool sameFileAs(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
};

// The open file `fd`; throws DosError for a failed fstat (`path` names it).
FileIdentity identityOfFd(int fd, const std::string& path);
// The file `path` names now (links followed), or nothing when it names none.
std::optional<FileIdentity> identityOfPath(const std::string& path);

}  // namespace ms
