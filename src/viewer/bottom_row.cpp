#include "viewer/bottom_row.h"

#include "viewer/prompts.h"

namespace ms {

void padToRowEnd(TextScreen& s) {
  tabToColumn(s, 80);
  writeText(s, " ");
}

void writeBottomRow(Ui& ui, int column, std::string_view text, std::string_view suffix) {
  TextScreen& s = ui.console.screen;
  const Palette& p = ui.palette;
  locate(s, 25, 1);
  setColours(s, p.infoLineText, p.promptBackground);
  tabToColumn(s, column);
  writeText(s, text);
  if (!suffix.empty()) {
    setColours(s, p.blinkingActionText, p.promptBackground);
    writeText(s, suffix);
  }
  padToRowEnd(s);
}

void showRowNotice(Ui& ui, const RowNotice& notice) {
  writeBottomRow(ui, notice.column, notice.text, notice.suffix);
  setColours(ui, ui.palette.messageText, ui.palette.messageBackground);
  if (!notice.untilKey) {
    waitKey(ui);
  } else {
    while (waitKey(ui) != *notice.untilKey) {
    }
  }
  restoreBottomLine(ui);
}

void restoreBottomLine(Ui& ui) {
  if (messageScreenUp(ui.phase) && ui.shared.drawInfoLine) {
    ui.shared.drawInfoLine();
    return;
  }
  TextScreen& s = ui.console.screen;
  locate(s, 25, 1);
  setColours(s, ui.palette.backdrop, ui.palette.menuBackdrop);
  writeBlanks(s, 80);
}

}  // namespace ms
