#pragma once
// A download file read while it is still being written: where a read meets its end,
// the read waits for more instead of ending, and a file cut short or replaced under
// its name ends the read with the news, so that its reader can start over on it.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/file_identity.h"
#include "platform/file_watch.h"
#include "text/text_file.h"

namespace ms {

// notAFile is only told, never thrown: the name holds a FIFO, socket, device or
// directory, which is waited past as a missing file is.
enum class FileChange { truncated, replaced, notAFile };

// Thrown out of a read of a followed file that found it changed.
struct FollowedFileChanged {
  FileChange change;
};
// Thrown out of a read of a followed file when the follow is to end (Ctrl-C).
struct FollowStopped {};

// The stderr note for a change of `shownName`, without the program's name.
std::string changeNote(const std::string& shownName, FileChange change);

// Told once each time the followed name is found holding no regular file.
using NotAFileNote = std::function<void()>;

class FollowedFile {
 public:
  // From now on `file`, open on `path`, waits at its end on `changes` (its end hook);
  // the hook goes when this does. Something else than a regular file under the name
  // is waited past, as no file is, with `notAFile` told.
  FollowedFile(TextFile& file, std::string path, ChangeWait& changes, NotAFileNote notAFile = {});
  ~FollowedFile();
  FollowedFile(const FollowedFile&) = delete;
  FollowedFile& operator=(const FollowedFile&) = delete;

 private:
  void waitAtEnd(int64_t bytesRead);

  TextFile& file_;
  std::string path_;
  ChangeWait& changes_;
  NotAFileNote notAFile_;
  bool notAFileTold_ = false;
};

// Whether the file `path` names holds a line end, or as much as its line ends are
// told from (see TextFile). No regular file there (none, or a FIFO, socket, device or
// directory, which is never opened to block) tells nothing.
bool lineEndsToldBy(const std::string& path);
// Waits until the file `path` names holds a line end, or as much as the line ends of
// a file are told from (see TextFile): an empty capture just begun tells nothing yet,
// and nor does a name that holds no regular file (`notAFile` is told).
// Throws FollowStopped when `changes` says to end.
void waitForLineEnds(const std::string& path, ChangeWait& changes, const NotAFileNote& notAFile = {});

}  // namespace ms
