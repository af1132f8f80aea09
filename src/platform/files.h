#pragma once
// The disk as the program sees it: DOS names mapped onto host paths, errno turned
// into the program's error numbers, renames that never replace a file, the 4-byte
// binary values of bookmark files, appending, and the directory search.

#include <cstdint>
#include <string>
#include <string_view>

#include <vector>

#include "platform/dos_error.h"
#include "platform/unique_fd.h"

namespace ms {

// The host path of a DOS name: "\" and "/" both separate; each component is taken as
// it stands when it exists, otherwise matched case-insensitively in its directory
// ("\HOME\ANN\BBS\" finds /home/ann/bbs, "MAILSIFT.DAT" finds mailsift.dat). A drive
// letter ("C:\MSGS\") names no host directory: the result is the empty path, on which
// every file call fails (and creates nothing). A name that does not exist keeps its
// components from the first missing one on as given. An empty name is ".".
// A NUL byte, which no typed name holds, starts a last component taken as it stands:
// see literalFileName.
std::string hostPath(std::string_view dosName);
// A host file name (from the directory search) as the last component of a DOS name:
// "\" in it separates nothing and a name like "a:news.MSG" is no drive letter. A name
// holding neither comes back as it is; one that does gets the NUL mark in front.
std::string literalFileName(std::string_view hostName);

// errno to the error number; `missingPathPart` tells ENOENT of a missing directory on
// the way (76) from a missing file (53).
int dosErrorOfErrno(int errnoValue, bool missingPathPart = false);
// Throws DosError with the number for errno and a text naming `what`.
[[noreturn]] void throwErrno(int errnoValue, const std::string& what, bool missingPathPart = false);
// The same for a failed call on `hostPath`, telling a missing directory on the way
// (76) from a missing file (53) by looking at the parent.
[[noreturn]] void throwPathError(int errnoValue, const std::string& hostPath);

// Opens a host path that must name a regular file (`flags` as for open(2); with
// O_CREAT a missing one is made). It never blocks: a pipe, socket, device or
// directory is error 64 and is left alone, neither read nor written.
UniqueFd openRegularFile(const std::string& hostPath, int flags);

bool fileExists(std::string_view dosName);
// Whether the name is a regular file (a link to one counts): what the program may read,
// append to or remove as its own.
bool regularFileExists(std::string_view dosName);
// Renames without ever replacing an existing file: error 58 when `to` exists.
void renameFile(std::string_view fromDos, std::string_view toDos);
// The rename as a step of its own, through the error route: true when the file has
// its new name, false when the failure was reported and the step given up.
bool renameWithoutReplacing(const ErrorRoute& errors, std::string_view fromDos, std::string_view toDos);
void deleteFile(std::string_view dosName);
// Gives the file exactly `bytes`, whole or not at all: they are written to a hidden
// temporary name beside it, which then takes the name (replacing a file of that name,
// never a directory, pipe, socket or device: error 64). On a failure the temporary file is removed and a file that had
// the name is as it was.
void replaceFileWhole(std::string_view dosName, std::string_view bytes);
// Up to `most` bytes from the start of the file (a regular file: else error 64).
std::string readFileStart(std::string_view dosName, size_t most);
// The same for a host path as it stands.
std::string readHostFileStart(const std::string& hostPath, size_t most);
// The same for the open file `fd` (`hostPath` names it in errors); its offset stays.
std::string readOpenFileStart(int fd, size_t most, const std::string& hostPath);

// One entry of the directory search, with the fields of the DOS disk transfer area.
struct DirectoryEntry {
  uint8_t attribute = 0;  // 16: a directory, 2: hidden (a dot-file)
  uint16_t time = 0;      // packed: hour * 2048 + minute * 32 + second / 2
  uint16_t date = 0;      // packed: (year - 1980) * 512 + month * 32 + day
                          // (a time before 1980 gives 1 January 1980, 0:00)
  uint32_t size = 0;      // past 4 GiB: 4294967295
  std::string name;       // the host name as it is on disk (may be longer than 8.3)
};

// Find first / find next over a pattern ending in "*.*" (another last component is
// matched as a wildcard, ignoring case). Entries come sorted by name; directories
// (attribute 16) only when the mask has 16, dot-files (hidden, attribute 2) only when
// it has 2, never "." and ".."; devices, pipes and sockets never. Results are DOS
// error codes: 0 an entry, 18 no more entries, 3 the path does not exist, 5 access
// denied.
class DirectorySearch {
 public:
  int findFirst(std::string_view patternDos, uint8_t attributeMask, DirectoryEntry& entry);
  int findNext(DirectoryEntry& entry);

 private:
  std::string directory_;
  std::vector<std::string> names_;
  size_t next_ = 0;
  uint8_t mask_ = 0;
};

}  // namespace ms
