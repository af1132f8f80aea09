/*
 * Gathers the counters, page numbers and names mark of a running pass and draws the information
 * line from them, reading them afresh at each call.
 */
#include "viewer/pass_view.h"

namespace ms {

InfoFigures infoFigures(const PassView& pv) {
  const MessageScreen& m = pv.view.screen;
  const MessageBuffer& b = pv.view.buffer;
  bool markPage = pv.view.ui.settings.displayMode == DisplayMode::all && b.slots[displaySlot(b)].slotHasNames;
  return InfoFigures{pv.counters.messagesProcessed, pv.counters.namesFound, m.currentPage, m.pageCount, markPage};
}

void redrawInfoLine(PassView& pv) {
  Ui& ui = pv.view.ui;
  drawInfoLine(ui.console.screen, ui.palette, pv.info, infoFigures(pv));
}

}  // namespace ms
