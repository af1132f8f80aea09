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
  if (previousUnitHadHits || ui.settings.displayMode == DisplayMode::all)
    redrawInfoLine(pv_);
  else
    updateProcessedCount(ui.console.screen, ui.palette, pv_.info, infoFigures(pv_));
}

PassRequest ScreenHooks::poll() {
  std::string keyText = pollKey(uiOf(pv_).console);
  return keyText.empty() ? PassRequest::stay : dispatchHotKeys(pv_, keyText);
}

void ScreenHooks::continuationStarted() { redrawInfoLine(pv_); }

void ScreenHooks::unitSearched() {
  const Settings& s = uiOf(pv_).settings;
  if (s.sound && s.displayMode == DisplayMode::searchWords) playTune(uiOf(pv_).console, tunes::scanTickTune);
}

PassRequest ScreenHooks::waitForNextRequest() { return ms::waitForNextRequest(pv_); }

void ScreenHooks::showMessage() {
  ms::showMessage(pv_.view, pv_.reader.unitHitCount, pv_.reader.messageStart);
}

}  // namespace ms
