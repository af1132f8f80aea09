/*
 * Turns the reading loop's calls into screen work: a unit's top redraws the information line or
 * leaves the processed count to the cadence, which catches up before a wait.
 */
#include "viewer/screen_hooks.h"

#include "viewer/hot_keys.h"

namespace ms {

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
    cadence_.countDrawn();
  } else {
    cadence_.unitPassedOver();
  }
}

void ScreenHooks::continuationStarted() {
  redrawInfoLine(pv_);
  cadence_.countDrawn();
}

void ScreenHooks::unitSearched() {
  const Settings& s = uiOf(pv_).settings;
  if (s.sound && s.displayMode == DisplayMode::searchWords) playTune(uiOf(pv_).console, tunes::scanTickTune);
}

PassRequest ScreenHooks::waitForNextRequest() {
  // If 40 units were skipped since the last draw, under the 64 between clock looks, the row would
  // otherwise stay 40 behind.
  cadence_.drawStaleCount();
  // Without ms:: the name would find this member, which takes no argument.
  return ms::waitForNextRequest(pv_);
}

void ScreenHooks::showMessage() {
  const Reader& r = pv_.reader;
  ms::showMessage(pv_.view, r.unitHitCount, r.messageStart, r.wholeMessageStart);
}

}  // namespace ms
