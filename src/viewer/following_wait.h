#pragma once
// The message screen's wait at the end of a download file still being written: row
// 25 says " Following..." where it said " Searching...", and the hot keys work as at
// " Waiting..." while the file is watched for more.

#include <string>

#include "platform/file_watch.h"
#include "viewer/pass_view.h"

namespace ms {

class FollowingWait final : public ChangeWait {
 public:
  // Watches the file `hostPath` names now.
  FollowingWait(PassView& pv, const std::string& hostPath);
  // Waits on the terminal and the file together, until a key comes or the file may
  // have changed; a key runs the hot keys on it and every key waiting after it. A key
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
