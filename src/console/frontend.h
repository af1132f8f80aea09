#pragma once
// What the console needs of a terminal: keys, a bell, the video mode, and a way to
// show the model. The ncurses front end serves users; the tests have a headless one.

#include <algorithm>
#include <chrono>
#include <optional>

#include "console/keys.h"
#include "console/text_screen.h"

namespace ms {

class Frontend {
 public:
  virtual ~Frontend() = default;
  // Never waits: the key waiting, if any. Cheap enough to call once per line read;
  // renders, throttled, when the model changed.
  virtual std::optional<Key> pollKey(const TextScreen& screen) = 0;
  // Renders, then waits for a key.
  virtual Key waitKey(const TextScreen& screen) = 0;
  // Renders, then waits until a key comes, `fd` (when not -1) can be read, or `most`
  // has passed, whichever is first: the key, when one came. For a wait on something
  // besides the keyboard, such as a file that grows.
  virtual std::optional<Key> waitKeyOrInput(const TextScreen& screen, int fd, std::chrono::milliseconds most) = 0;
  // Shows the model now (for example before a long step without polls).
  virtual void render(const TextScreen& screen) = 0;
  // The terminal's own bell: used when no sound device is open.
  virtual void bell() = 0;
  // 7 for a display without colours, otherwise 3.
  virtual int videoModeByte() const = 0;
  // The time now, for keys whose meaning depends on the pause before them (letters
  // typed in a quick run).
  virtual std::chrono::steady_clock::time_point now() const { return std::chrono::steady_clock::now(); }

  // Polls that may pass without a call to pollKey: none is due to look at the
  // terminal or to draw, and no key is waiting. The front end sets how many; the
  // console's pollKey takes them one by one, so that the reader's poll of every line
  // costs a count, and a search takes a run of them at once.
  bool takeQuietPoll() {
    if (quietPolls_ == 0) return false;
    --quietPolls_;
    return true;
  }
  int quietPollsLeft() const { return static_cast<int>(quietPolls_); }
  void passQuietPolls(int polls) { quietPolls_ -= std::min(quietPolls_, static_cast<unsigned>(std::max(polls, 0))); }
  // Takes `polls` polls at once, as that many pollKey calls that hand out no key:
  // true when none would have; false when a key is waiting (the polls before it are
  // taken, and pollKey hands it out next). Here: the quiet polls alone.
  virtual bool passPollsWithoutKey(const TextScreen&, int polls) {
    if (polls > quietPollsLeft()) return false;
    passQuietPolls(polls);
    return true;
  }

 protected:
  void setQuietPolls(unsigned polls) { quietPolls_ = polls; }

 private:
  unsigned quietPolls_ = 0;
};

}  // namespace ms
