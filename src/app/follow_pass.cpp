#include "app/follow_pass.h"

#include "platform/file_identity.h"
#include "platform/files.h"

namespace ms {

bool followsDownloadFile(const App& app) {
  if (!app.start.follow) return false;
  const auto named = identityOfPath(app.start.startPath);
  const auto chosen = identityOfPath(hostPath(app.names.downloadFilePath));
  return named && chosen && named->sameFileAs(*chosen);
}

FollowedPass::FollowedPass(PassView& pv, std::string hostPath)
    : pv_(pv), path_(std::move(hostPath)), lineEndsTold_(lineEndsToldBy(path_)) {
  watchOpenFile();
}

void FollowedPass::watchOpenFile() {
  followed_.reset();
  wait_ = std::make_unique<FollowingWait>(pv_, path_);
  followed_ = std::make_unique<FollowedFile>(pv_.file, path_, *wait_);
}

void FollowedPass::startOver(ReadingContext& ctx) {
  // Nothing of the old file is read on, or bookmarked while the new one is waited for.
  Reader& r = ctx.reader;
  Reader fresh;
  fresh.encoding = r.encoding;
  fresh.endMarker = r.endMarker;
  fresh.rescanForStart = noEchoOn(ctx.settings);
  fresh.overflowCount = r.overflowCount;
  r = std::move(fresh);
  // The messages shown were read from the old file: none is read again from this one.
  screenOf(pv_).readHistory.fill(0);
  screenOf(pv_).wholeMessageHistory.fill(0);
  waitForLineEnds(path_, *wait_);
  lineEndsTold_ = true;
  // A file missing for a moment between its change and the open is waited for.
  for (;;) {
    try {
      pv_.file.openHost(path_);
      break;
    } catch (const DosError&) {
      wait_->wait();
    }
  }
  watchOpenFile();
}

ReadingEnd FollowedPass::readingLoop(ReadingContext& ctx) {
  // A capture just begun tells its line ends only once it holds one.
  bool again = !lineEndsTold_;
  for (;;) {
    try {
      if (again) startOver(ctx);
      again = false;
      return ms::readingLoop(ctx);
    } catch (const FollowedFileChanged&) {
      again = true;
    } catch (const LeftInLine& left) {
      // Keys while the new file was waited for: only leaving the pass has a file to act on.
      if (left.request == PassRequest::leavePass) return ReadingEnd::passLeft;
    }
  }
}

}  // namespace ms
