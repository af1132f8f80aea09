#include "viewer/cleanout.h"

#include <algorithm>

namespace ms {

bool isCleanedOut(char c) {
  switch (c) {
    case 7:
    case 9:
    case 10:
    case 11:
    case 12:
    case 29:
    case 30:
    case 31:
      return true;
    default:
      return false;
  }
}

void cleanOutLines(Slot& slot, int lineCount) {
  int last = std::min(lineCount, kSlotLines);
  for (int i = 1; i <= last; ++i)
    for (char& c : slot.lines[i])
      if (isCleanedOut(c)) c = '*';
}

void cleanout(PassView& pv) {
  Ui& ui = uiOf(pv);
  showCleaningUp(ui.console.screen, ui.palette, pv.info);
  renderNow(ui.console);

  MessageScreen& m = screenOf(pv);
  cleanOutLines(display(pv.view.buffer), m.lineCount);
  // The same message again: the ring of remembered messages stays as it is.
  m.cleanoutRedraw = true;
  drawMessage(pv.view);
}

}  // namespace ms
