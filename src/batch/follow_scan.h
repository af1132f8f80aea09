#pragma once
// A pass over a capture that is still being written: each qualifying message goes
// out as soon as its end is in the file, and at the end of the file the pass waits
// for more. A file cut short or replaced is read again from its start, with a note.

#include <functional>
#include <memory>
#include <string>

#include "batch/batch_scan.h"
#include "config/followed_file.h"
#include "platform/file_watch.h"

namespace ms {

struct FollowSinks {
  ShownUnitSink shown;
  // A line for stderr: a change of the file, with what is done about it (notAFile:
  // the name holds no regular file, and is waited past).
  std::function<void(FileChange)> changed;
  // True once the follow is to end; asked after each message and now and then.
  std::function<bool()> stopAsked;
  // The read came to the end of what is written and waits for more: the messages
  // shown so far go out now, in one write, not one a message.
  std::function<void()> caughtUp;
};

// The wait for changes of the file `path` names now (a FileWatch; tests script one).
using ChangeWaitFor = std::function<std::unique_ptr<ChangeWait>(const std::string& path)>;

// Follows the capture `path` until a wait says to stop. The file is read in `settings`
// (textEncoding as named: detect tells each file anew), with `profile` as the
// configuration holds it. A file that cannot be opened again after a change is
// waited for. Throws DosError for a read that fails.
void followDownloadFile(const std::string& path, const Profile& profile, const Settings& settings,
                        const SearchWords& words, const FollowSinks& sinks, const ChangeWaitFor& waitFor);

}  // namespace ms
