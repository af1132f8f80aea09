/*
 * Turns row content, a list of coloured spans, into writes on row 25. promptRow builds the content
 * of a question or notice, drawBottomRow puts it on the screen span by span, and restoreBottomLine
 * redraws the row for its owner. showRowNotice runs these in turn: draw, wait for a key, restore.
 */
#include "viewer/bottom_row.h"

#include "viewer/prompts.h"

namespace ms {

// Row 25's key: defined here alone, so only this file makes a BottomRowPen.
struct BottomRowKey {};

namespace {

RowContent blankMenuRow(const Palette& p) {
  return RowContent{{RowSpan{1, std::string(kScreenColumns, ' '), {p.backdrop, p.menuBackdrop}}}, std::nullopt};
}

}  // namespace

void drawBottomRow(TextScreen& s, const RowContent& content) {
  BottomRowPen pen(s, BottomRowKey{});
  bool first = true;
  for (const RowSpan& span : content.spans) {
    setColours(s, span.colours.fg, span.colours.bg);
    // Column 0 goes on where the span before ended.
    if (first || (span.column > 0 && span.column < pen.column())) pen.locate(span.column);
    else if (span.column > 0) pen.tabToColumn(span.column);
    first = false;
    pen.writeText(span.text);
    pen.writeCharacters(span.characters);
    if (span.padToRowEnd) pen.padToRowEnd();
  }
  if (content.coloursAfter) setColours(s, content.coloursAfter->fg, content.coloursAfter->bg);
}

void padToRowEnd(TextScreen& s) {
  tabToColumn(s, kScreenColumns);
  writeText(s, " ");
}

RowContent promptRow(const Palette& p, int column, std::string_view text, std::string_view suffix) {
  const TextColours prompt{p.infoLineText, p.promptBackground};
  RowContent row;
  // This empty span sets the pen at column 1, so the tab to the next span's column blanks what
  // stood before the text: with `column` 25, columns 1 to 24.
  row.spans.push_back(RowSpan{1, {}, prompt});
  row.spans.push_back(RowSpan{column, std::string(text), prompt});
  if (!suffix.empty()) row.spans.push_back(RowSpan{0, std::string(suffix), {p.blinkingActionText, p.promptBackground}});
  // Set last, so the padding follows the suffix when there is one and the text otherwise.
  row.spans.back().padToRowEnd = true;
  return row;
}

void writeBottomRow(Ui& ui, int column, std::string_view text, std::string_view suffix) {
  drawBottomRow(ui.console.screen, promptRow(ui.palette, column, text, suffix));
}

void showRowNotice(Ui& ui, const RowNotice& notice) {
  RowContent row = promptRow(ui.palette, notice.column, notice.text, notice.suffix);
  row.coloursAfter = TextColours{ui.palette.messageText, ui.palette.messageBackground};
  drawBottomRow(ui.console.screen, row);
  if (!notice.untilKey) {
    waitKey(ui);
  } else {
    // A key other than the awaited one is used up here and only starts another wait.
    while (waitKey(ui) != *notice.untilKey) {
    }
  }
  restoreBottomLine(ui);
}

void restoreBottomLine(Ui& ui) {
  // With no drawInfoLine set, the blank menu row is drawn even while the message screen is up.
  if (messageScreenUp(ui.phase) && ui.shared.drawInfoLine) {
    ui.shared.drawInfoLine();
    return;
  }
  drawBottomRow(ui.console.screen, blankMenuRow(ui.palette));
}

}  // namespace ms
