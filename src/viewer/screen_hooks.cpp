#include "viewer/screen_hooks.h"

#include "viewer/hot_keys.h"

namespace ms {
namespace {

constexpr auto kCountEvery = std::chrono::milliseconds(100);
constexpr unsigned kUnitsPerClockLook = 64;  // a unit passed over takes well under a microsecond

}  // namespace

void ScreenHooks::showProcessedCount() {
  Ui& ui = uiOf(pv_);
  updateProcessedCount(ui.console.screen, ui.palette, pv_.info, infoFigures(pv_));
  countStale_ = false;
}

void ScreenHooks::drawCountsWhenDue() {
  countStale_ = true;
  if (++unitsSinceClock_ < kUnitsPerClockLook) return;
  unitsSinceClock_ = 0;
  const auto now = std::chrono::steady_clock::now();
  if (now < countDueAt_) return;
  countDueAt_ = now + kCountEvery;
  showProcessedCount();
}

void ScreenHooks::unitTop(bool previousUnitHadHits) {
  Ui& ui = uiOf(pv_);
  MessageScreen& m = screenOf(pv_);
  if (!m.searching) {
    m.searching = true;
    if (pv_.counters.messagesProcessed > 0) setSearching(pv_.info, ui.palette, m.rereadUnderWay);
  }
  // While units without hits are skipped only the processed count moves.
  if (previousUnitHadHits || ui.settings.displayMode == DisplayMode::all) {
    redrawInfoLine(pv_);
    countStale_ = false;
  } else {
    drawCountsWhenDue();
  }
}

PassRequest ScreenHooks::poll() {
  std::optional<Key> key = pollKey(uiOf(pv_).console);
  if (!key) return PassRequest::stay;
  // A key acts on the screen as it stands: the count it shows first.
  if (countStale_) showProcessedCount();
  return dispatchHotKeys(pv_, *key);
}

int ScreenHooks::quietPolls() { return quietPollsLeft(uiOf(pv_).console); }

void ScreenHooks::passQuietPolls(int polls) { ms::passQuietPolls(uiOf(pv_).console, polls); }

bool ScreenHooks::passPollsWithoutKey(int polls) { return ms::passPollsWithoutKey(uiOf(pv_).console, polls); }

void ScreenHooks::continuationStarted() {
  redrawInfoLine(pv_);
  countStale_ = false;
}

void ScreenHooks::unitSearched() {
  const Settings& s = uiOf(pv_).settings;
  if (s.sound && s.displayMode == DisplayMode::searchWords) playTune(uiOf(pv_).console, tunes::scanTickTune);
}

PassRequest ScreenHooks::waitForNextRequest() {
  if (countStale_) showProcessedCount();
  return ms::waitForNextRequest(pv_);
}

void ScreenHooks::showMessage() {
  const Reader& r = pv_.reader;
  ms::showMessage(pv_.view, r.unitHitCount, r.messageStart, r.wholeMessageStart);
}

}  // namespace ms
