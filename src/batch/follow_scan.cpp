#include "batch/follow_scan.h"

#include "platform/dos_error.h"
#include "scan/text_decoding.h"
#include "text/text_file.h"

namespace ms {
namespace {

// A wait that first tells the follow's sinks it has caught up.
class CaughtUpWait final : public ChangeWait {
 public:
  CaughtUpWait(std::unique_ptr<ChangeWait> wait, const std::function<void()>& caughtUp)
      : wait_(std::move(wait)), caughtUp_(caughtUp) {}
  bool wait() override {
    if (caughtUp_) caughtUp_();
    return wait_->wait();
  }
  void resumed() override { wait_->resumed(); }

 private:
  std::unique_ptr<ChangeWait> wait_;
  const std::function<void()>& caughtUp_;
};

}  // namespace

void followDownloadFile(const std::string& path, const Profile& profile, const Settings& settings,
                        const SearchWords& words, const FollowSinks& sinks, const ChangeWaitFor& waitFor) {
  const ShownUnitSink shown = [&](const ShownUnit& u) {
    if (sinks.shown) sinks.shown(u);
    if (sinks.stopAsked && sinks.stopAsked()) throw FollowStopped{};
  };
  const ProgressSink progress = [&](int64_t, int64_t) {
    if (sinks.stopAsked && sinks.stopAsked()) throw FollowStopped{};
  };
  // Told on stderr: the follow seems stuck while something else has the name.
  const NotAFileNote notAFile = [&] {
    if (sinks.changed) sinks.changed(FileChange::notAFile);
  };
  try {
    for (;;) {
      const std::unique_ptr<ChangeWait> changes = std::make_unique<CaughtUpWait>(waitFor(path), sinks.caughtUp);
      waitForLineEnds(path, *changes, notAFile);
      TextFile file;
      try {
        file.openHost(path);
      } catch (const DosError&) {
        // Gone again between the change and the open, or something else than a file
        // took the name: the next change brings a file back.
        if (!changes->wait()) return;
        continue;
      }
      Settings pass = settings;
      pass.textEncoding = encodingForFile(settings.textEncoding, path);
      const FollowedFile followed(file, path, *changes, notAFile);
      try {
        scanDownloadFile(file, profileForPass(profile, pass), pass, words, shown, progress);
        return;  // not met: a followed file has no end
      } catch (const FollowedFileChanged& c) {
        if (sinks.changed) sinks.changed(c.change);
      }
    }
  } catch (const FollowStopped&) {
  }
}

}  // namespace ms
