#pragma once
// An App on the headless console for the tests of start-up, the error handler and
// the control loop, with the screen kept as it was at every wait for a key (a
// message on row 25 is gone once the key that ends it is taken), and a scratch
// directory as the current one.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "support/console/headless_frontend.h"
#include "support/scratch_dir.h"
#include "support/test_keys.h"

namespace ms {

class SnapshotFrontend : public HeadlessFrontend {
 public:
  Key waitKey(const TextScreen& screen) override {
    if (beforeWait) beforeWait(atWaits.size());
    atWaits.push_back(screen);
    return HeadlessFrontend::waitKey(screen);
  }
  std::vector<TextScreen> atWaits;
  // Runs at the n-th wait for a key, from 0, before the screen is kept: the test's
  // chance to change the disk under the program.
  std::function<void(size_t)> beforeWait;
};

struct HeadlessApp {
  explicit HeadlessApp(const std::string& commandLine = {}) {
    auto kit = makeHeadlessConsole();
    auto frontend = std::make_unique<SnapshotFrontend>();
    keys = frontend.get();
    sound = kit->sound;
    app.console = std::move(kit->console);
    app.console.frontend = std::move(frontend);
    app.console.commandLine = commandLine;
  }
  // Runs `step`; the status of the ProgramEnd it threw, or -1 when it returned.
  template <class Step>
  int endStatusOf(Step&& step) {
    try {
      step(app);
    } catch (const ProgramEnd& end) {
      endNote = end.note;
      return end.status;
    }
    return -1;
  }
  // The screen at the n-th wait for a key, from 0.
  const TextScreen& atWait(size_t n) const { return keys->atWaits.at(n); }

  App app;
  std::string endNote;  // the stderr line of the last end seen by endStatusOf
  SnapshotFrontend* keys = nullptr;
  RecordingSink* sound = nullptr;
};

// A scratch directory, made current for the test and removed after it.
class CurrentScratchDir : public testing::ScratchDir {
 public:
  CurrentScratchDir() : testing::ScratchDir("app"), here_(path()) {}

 private:
  testing::InDirectory here_;
};

// A configuration file that reads without a fault: one profile, two names.
inline std::string goodConfiguration() {
  return "MSG TXT\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\nAnn Ward\r\nBo Lind\r\n";
}

}  // namespace ms
