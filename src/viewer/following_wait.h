#pragma once
// The message screen's wait at the end of a download file still being written: row
// 25 says " Following..." where it said " Searching...", and the hot keys work as at
// " Waiting..." while the file is watched for more.

#include <chrono>
#include <string>

#include "platform/file_watch.h"
#include "viewer/pass_view.h"

namespace ms {

class FollowingWait final : public ChangeWait {
 public:
  // How long a look at the file may keep a key waiting.
  static constexpr std::chrono::milliseconds kKeysEvery{50};

  // Watches the file `hostPath` names now.
  FollowingWait(PassView& pv, const std::string& hostPath);
  // Runs the hot keys on every key waiting, then watches the file a moment. A key
  // that gives up the unit (a re-read, leaving the pass) ends the wait with LeftInLine.
  bool wait() override;
  // The file grew: back to " Searching...".
  void resumed() override;

 private:
  PassView& pv_;
  FileWatch watch_;
  bool shown_ = false;
};

}  // namespace ms
