#pragma once
// What the console needs of a terminal: keys, a bell, the video mode, and a way to
// show the model. The ncurses front end serves users; the tests have a headless one.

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

  // How many of the reader's places one look at the terminal (a pollKey) stands for:
  // where looking costs more than a place, the places between two looks pass unlooked.
  virtual int placesPerLook() const { return 1; }
  // Looks `looks` times as pollKey would, handing out no key: true when none found one;
  // false when a key is waiting (the looks before it made), which pollKey hands out
  // next. A front end that knows its keys ahead says false without looking.
  virtual bool passLooksWithoutKey(const TextScreen& screen, int looks) = 0;
};

}  // namespace ms
