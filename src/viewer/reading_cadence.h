#pragma once
// The screen's pace while the reader reads: how many of its places for keys go by
// between two looks at the terminal, a run of them taken at once, and how often the
// processed count of units passed over is drawn. The reader says only where keys may
// be looked at; what a look costs, and what a key first shows, are known here alone.

#include <chrono>
#include <optional>

#include "console/console.h"
#include "scan/reading_hooks.h"
#include "viewer/hot_keys.h"
#include "viewer/info_line.h"
#include "viewer/pass_view.h"

namespace ms {

class ReadingCadence {
 public:
  explicit ReadingCadence(PassView& pv)
      : pv_(pv), console_(uiOf(pv).console), placesPerLook_(console_.frontend->placesPerLook()) {}

  // Places between looks cost a count; a look runs the hot keys on the keys it finds.
  KeysAnswer keysMayBeLookedAt(KeyPlace place) {
    if (place.ahead) return passAhead(place.lines);
    if (nothingToSound() && quietPlaces_ >= place.lines) [[likely]] {
      quietPlaces_ -= place.lines;
      return {.linesInOneStep = oneStep()};
    }
    if (place.lines == 0) return {};
    return look();
  }

  // A unit passed over while only units with hits are shown: the processed count
  // moves faster than anyone can read, and is drawn a few times a second.
  void unitPassedOver() {
    countStale_ = true;
    if (++unitsSinceClock_ < kUnitsPerClockLook) return;
    unitsSinceClock_ = 0;
    const auto now = std::chrono::steady_clock::now();
    if (now < countDueAt_) return;
    countDueAt_ = now + kCountEvery;
    drawCount();
  }
  // The information line was drawn whole: its count stands.
  void countDrawn() { countStale_ = false; }
  // Before the screen waits, or a key acts on it: the count as it stands.
  void drawStaleCount() {
    if (countStale_) drawCount();
  }

 private:
  static constexpr auto kCountEvery = std::chrono::milliseconds(100);
  static constexpr unsigned kUnitsPerClockLook = 64;  // a unit passed over takes well under a microsecond

  // Bells written to the screen are sounded by the next look.
  bool nothingToSound() const { return console_.screen.pendingBeeps == 0; }
  int oneStep() const { return nothingToSound() ? quietPlaces_ + 1 : 1; }

  KeysAnswer look() {
    quietPlaces_ = 0;
    const std::optional<Key> key = pollKey(console_);
    if (!key) {
      quietPlaces_ = placesPerLook_ - 1;
      return {.linesInOneStep = oneStep()};
    }
    // The next place looks again: to draw what the key changed, and for the next key.
    drawStaleCount();
    return {.asked = dispatchHotKeys(pv_, *key)};
  }

  // The looks that fall due among `lines` places, handing out no key.
  KeysAnswer passAhead(int lines) {
    if (!nothingToSound()) return {.goBack = true};
    if (lines <= quietPlaces_) {
      quietPlaces_ -= lines;
      return {.linesInOneStep = oneStep()};
    }
    const int rest = lines - quietPlaces_;
    quietPlaces_ = 0;
    const int looks = (rest + placesPerLook_ - 1) / placesPerLook_;
    if (!console_.frontend->passLooksWithoutKey(console_.screen, looks)) return {.goBack = true};
    quietPlaces_ = looks * placesPerLook_ - rest;
    return {.linesInOneStep = oneStep()};
  }

  void drawCount() {
    Ui& ui = uiOf(pv_);
    updateProcessedCount(ui.console.screen, ui.palette, pv_.info, infoFigures(pv_));
    countStale_ = false;
  }

  PassView& pv_;
  Console& console_;
  const int placesPerLook_;
  int quietPlaces_ = 0;  // places that may go by before the next look
  bool countStale_ = false;
  unsigned unitsSinceClock_ = 0;
  std::chrono::steady_clock::time_point countDueAt_{};
};

}  // namespace ms
