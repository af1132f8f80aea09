#pragma once
// The front end of the tests: keys from a script, nothing rendered. Tests read the
// screen model itself. When a wait finds the script empty it throws instead of
// hanging, so a test that expects fewer keys than the program asks for fails clearly.

#include <chrono>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "console/console.h"
#include "console/frontend.h"
#include "support/console/recording_sink.h"

namespace ms {

struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("headless console: the key script ran out while the program waited for a key") {}
};

class HeadlessFrontend : public Frontend {
 public:
  // A key that the poll gives only after `afterPolls` further empty polls: lets a test
  // press a key while the reader is busy. A wait takes it at once.
  void pushKey(Key key, long afterPolls = 0);
  // Each ASCII character one key, as the terminal gives it: "\r" is Enter, "\x1b" Esc.
  void pushKeys(std::string_view chars);
  // The next key pushed is taken that long after the one before: the front end's
  // clock moves on by it. Otherwise the clock stands still.
  void pushPause(std::chrono::milliseconds pause) { pendingPause_ += pause; }
  bool scriptEmpty() const { return script_.empty(); }
  void clearScript() { script_.clear(); }

  std::optional<Key> pollKey(const TextScreen& screen) override;
  // As that many polls, when the script has no key due within them.
  bool passLooksWithoutKey(const TextScreen& screen, int looks) override;
  Key waitKey(const TextScreen& screen) override;
  // A key of the script, as a poll would give it; with none due, a wait for `fd` as
  // the terminal's would be (a file that grows in the test), for nothing when the
  // script still holds a key.
  std::optional<Key> waitKeyOrInput(const TextScreen& screen, int fd, std::chrono::milliseconds most) override;
  void render(const TextScreen&) override {}
  void bell() override { ++bells; }
  int videoModeByte() const override { return videoMode; }
  std::chrono::steady_clock::time_point now() const override { return clock_; }

  int videoMode = 3;
  int bells = 0;
  long polls = 0;
  long waits = 0;

 private:
  struct Scripted {
    Key key;
    long afterPolls;
    std::chrono::milliseconds pauseBefore{0};
  };
  Key take();
  std::deque<Scripted> script_;
  std::chrono::milliseconds pendingPause_{0};
  std::chrono::steady_clock::time_point clock_{};
};

// A console on the headless front end with a recording sound sink.
struct HeadlessConsole {
  Console console;
  HeadlessFrontend* keys = nullptr;
  RecordingSink* sound = nullptr;
};
std::unique_ptr<HeadlessConsole> makeHeadlessConsole();

}  // namespace ms
