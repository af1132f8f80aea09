#pragma once
// Waiting for a file that is still being written: inotify on the file (written,
// closed, moved, deleted, its attributes changed) and on its directory (a file made
// or renamed there, which may replace it), with a look every 250 ms where inotify
// cannot watch. A wait may end early or for nothing: the waiter looks for itself.

#include <chrono>
#include <string>

#include "platform/unique_fd.h"

namespace ms {

// What a follower waits on; tests put a scripted one in its place.
class ChangeWait {
 public:
  virtual ~ChangeWait() = default;
  // Returns true once the file may have changed, false when the follow is to end.
  virtual bool wait() = 0;
  // The file had more to read after one wait or more: the waiting is over.
  virtual void resumed() {}
};

class FileWatch final : public ChangeWait {
 public:
  static constexpr std::chrono::milliseconds kPollEvery{250};
  // Even with inotify, a look now and then: a file system may not tell of changes
  // (one mounted over the network).
  static constexpr std::chrono::milliseconds kLookEvery{1000};

  // Watches the file `path` names now and its directory. A wait also ends, with false,
  // when `stopFd` (if not -1) becomes readable.
  FileWatch(const std::string& path, int stopFd);
  bool wait() override;
  // Whether inotify watches the file (else each wait is the poll's sleep).
  bool watching() const { return fileWatch_ >= 0; }

  // For a waiter that waits on more than the file (the keyboard), in a poll of its
  // own: the descriptor that becomes readable when the file may have changed (-1
  // without inotify), how long a wait may last before a look at the file all the
  // same, and the events taken once the descriptor was readable.
  int changeDescriptor() const { return watching() ? inotify_.get() : -1; }
  std::chrono::milliseconds lookEvery() const { return watching() ? kLookEvery : kPollEvery; }
  void takeEvents();

 private:
  UniqueFd inotify_;
  int fileWatch_ = -1;
  int stopFd_ = -1;
};

}  // namespace ms
