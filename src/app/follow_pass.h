#pragma once
// mailsift --follow FILE: the pass over that file reads it on as it is written. At
// its end the pass waits on the message screen (" Following..." on row 25, the hot
// keys as at " Waiting..."); a file cut short or replaced is read again from its
// start, the message on screen staying until N.

#include <memory>
#include <string>

#include "app/app.h"
#include "config/followed_file.h"
#include "scan/reader.h"
#include "viewer/following_wait.h"
#include "viewer/pass_view.h"

namespace ms {

// Whether the pass over the chosen download file follows it: --follow was given and
// the file is the one the command line named.
bool followsDownloadFile(const App& app);

class FollowedPass {
 public:
  // `pv.file` is open on `hostPath`.
  FollowedPass(PassView& pv, std::string hostPath);
  // The reading loop with the wait at the end of the file, over again from the start
  // of the file each time it is cut short or replaced.
  ReadingEnd readingLoop(ReadingContext& ctx);

 private:
  void watchOpenFile();
  void startOver(ReadingContext& ctx);

  PassView& pv_;
  std::string path_;
  bool lineEndsTold_;
  std::unique_ptr<FollowingWait> wait_;
  std::unique_ptr<FollowedFile> followed_;
};

}  // namespace ms
