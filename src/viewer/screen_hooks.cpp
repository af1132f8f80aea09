#include "viewer/screen_hooks.h"

#include "state/phase.h"
#include "viewer/hot_keys.h"

namespace ms {

void ScreenHooks::unitTop(bool previousUnitHadHits) {
  Ui& ui = uiOf(pv_);
  MessageScreen& m = screenOf(pv_);
  if (!m.searching) {
    m.searching = true;
    if (pv_.counters.messagesProcessed > 0) setSearching(pv_.info, ui.palette, m.rereadState);
  }
  // While units without hits are skipped only the processed count moves.
  if (previousUnitHadHits || ui.settings.displayMode == DisplayMode::all)
    redrawInfoLine(pv_);
  else
    updateProcessedCount(ui.console.screen, ui.palette, pv_.info, infoFigures(pv_));
  if (m.rereadState > reread::none) --m.rereadState;
}

void ScreenHooks::poll() {
  std::string keyText = pollKey(uiOf(pv_).console);
  if (!keyText.empty()) dispatchHotKeys(pv_, keyText);
}

bool ScreenHooks::rereadAsked() { return screenOf(pv_).rereadState == reread::asked; }

bool ScreenHooks::rereadPending() { return screenOf(pv_).rereadState != reread::none; }

bool ScreenHooks::leavingPass() { return uiOf(pv_).phase > phase::lastMessage; }

void ScreenHooks::continuationStarted() { redrawInfoLine(pv_); }

void ScreenHooks::unitSearched() {
  const Settings& s = uiOf(pv_).settings;
  if (s.sound && s.displayMode == DisplayMode::searchWords) playTune(uiOf(pv_).console, tunes::scanTickTune);
}

void ScreenHooks::waitForNextRequest() { ms::waitForNextRequest(pv_); }

void ScreenHooks::showMessage() {
  ms::showMessage(pv_.view, pv_.reader.unitHitCount, pv_.reader.messageStart);
}

}  // namespace ms
