/*
 * Plays a script of keys in place of a terminal: the push methods append entries, and polls and
 * waits take them from the front in order.
 */
#include "console/headless_frontend.h"

namespace ms {

void HeadlessFrontend::pushKey(std::string keyText, long afterPolls) {
  script_.push_back({std::move(keyText), afterPolls});
}

void HeadlessFrontend::pushKeys(std::string_view chars) {
  for (char ch : chars) pushKey(std::string(1, ch));
}

void HeadlessFrontend::pushExtended(int scanCode, long afterPolls) {
  std::string key(1, '\0');
  key += static_cast<char>(scanCode);
  pushKey(key, afterPolls);
}

std::string HeadlessFrontend::pollKey(const TextScreen&) {
  ++polls;
  if (script_.empty()) return {};
  // Only the front entry counts down: with afterPolls 2, two polls come back empty and the third
  // hands out the key.
  if (script_.front().afterPolls > 0) {
    --script_.front().afterPolls;
    return {};
  }
  std::string key = std::move(script_.front().text);
  script_.pop_front();
  return key;
}

std::string HeadlessFrontend::waitKey(const TextScreen&) {
  ++waits;
  if (script_.empty()) throw ScriptExhausted();
  // A wait takes the key at once, whatever polls it had left.
  std::string key = std::move(script_.front().text);
  script_.pop_front();
  return key;
}

std::unique_ptr<HeadlessConsole> makeHeadlessConsole() {
  auto kit = std::make_unique<HeadlessConsole>();
  auto frontend = std::make_unique<HeadlessFrontend>();
  auto sink = std::make_unique<RecordingSink>();
  // Taken before the moves below empty both pointers; the console then owns the objects.
  kit->keys = frontend.get();
  kit->sound = sink.get();
  kit->console.frontend = std::move(frontend);
  kit->console.sink = std::move(sink);
  kit->console.today = [] { return std::string("12-22-2026"); };
  setTextMode(kit->console.screen);
  return kit;
}

}  // namespace ms
