/*
 * Plays a scripted queue of keys to code that polls or waits for them. Polls count down the front
 * entry's delay before its key is due, whereas a wait ignores the delay. Either way take() removes
 * the entry and moves the clock on by its pause.
 */
#include "support/console/headless_frontend.h"

#include <poll.h>

namespace ms {

void HeadlessFrontend::pushKey(Key key, long afterPolls) {
  script_.push_back({key, afterPolls, pendingPause_});
  // The pause belongs to the key just pushed; left standing, it would delay the next one too.
  pendingPause_ = std::chrono::milliseconds{0};
}

Key HeadlessFrontend::take() {
  clock_ += script_.front().pauseBefore;
  Key key = script_.front().key;
  script_.pop_front();
  return key;
}

void HeadlessFrontend::pushKeys(std::string_view chars) {
  for (char ch : chars) pushKey(keyOfCharacter(static_cast<unsigned char>(ch)));
}

std::optional<Key> HeadlessFrontend::pollKey(const TextScreen&) {
  ++polls;
  if (script_.empty()) return std::nullopt;
  if (script_.front().afterPolls > 0) {
    --script_.front().afterPolls;
    return std::nullopt;
  }
  return take();
}

bool HeadlessFrontend::passLooksWithoutKey(const TextScreen&, int count) {
  if (!script_.empty()) {
    // With 5 empty polls left, a count of 3 leaves 2; with 2 left it is refused and nothing
    // changes, so no due key is passed over.
    if (script_.front().afterPolls < count) return false;
    script_.front().afterPolls -= count;
  }
  polls += count;
  return true;
}

Key HeadlessFrontend::waitKey(const TextScreen&) {
  ++waits;
  if (script_.empty()) throw ScriptExhausted();
  return take();
}

std::optional<Key> HeadlessFrontend::waitKeyOrInput(const TextScreen& screen, int fd, std::chrono::milliseconds most) {
  if (std::optional<Key> key = pollKey(screen)) return key;
  // While the script holds a key this returns at once, without sleeping, so repeated calls can
  // count its delay down.
  if (script_.empty() && fd >= 0) {
    pollfd input{fd, POLLIN, 0};
    ::poll(&input, 1, static_cast<int>(most.count()));
  }
  return std::nullopt;
}

std::unique_ptr<HeadlessConsole> makeHeadlessConsole() {
  auto kit = std::make_unique<HeadlessConsole>();
  auto frontend = std::make_unique<HeadlessFrontend>();
  auto sink = std::make_unique<RecordingSink>();
  // The plain pointers are taken before the moves below hand ownership to the console; the objects
  // themselves stay where they are.
  kit->keys = frontend.get();
  kit->sound = sink.get();
  kit->console.frontend = std::move(frontend);
  kit->console.sink = std::move(sink);
  setTextMode(kit->console.screen);
  return kit;
}

}  // namespace ms
