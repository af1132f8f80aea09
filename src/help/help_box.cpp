/*
 * Builds help screens in the text screen model: a cleared page, the hint, and a box drawn row by
 * row. Text goes on a box row after its frame, whose 72 blanks would erase anything already there.
 * Colours come from the view's palette.
 */
#include "help/help_box.h"

#include <algorithm>
#include <string>

#include "menus/menu_box.h"
#include "platform/cp437.h"
#include "viewer/bottom_row.h"

namespace ms {
namespace {

// With its two borders a row is 74 cells, columns 4 to 77, which leaves 78 and 79 for the shadow.
constexpr int kBoxInner = 72;
constexpr int kBoxColumn = 4;
constexpr char kBlock = '\xDB';  // █

std::string frameRow(char left, char fill, char right) {
  std::string row(1, left);
  row += std::string(kBoxInner, fill);
  row += right;
  return row;
}

}  // namespace

// The page is chosen before the clear because clearScreen blanks the active page, and the colours
// before it because the blanks take the current ones.
void startHelpPage(HelpView& h) {
  TextScreen& s = h.ui.console.screen;
  if (!h.singlePageDisplay) setPages(s, kSharedTextPage, kSharedTextPage);
  setColours(s, h.ui.palette.boxText, h.ui.palette.backdrop);
  clearScreen(s);
}

void drawHelpHint(HelpView& h) {
  writeHelpText(h, 1, 65, kHelpHint, h.ui.palette.accent, h.ui.palette.boxText);
}

void startFramedHelpScreen(HelpView& h, std::string_view title) {
  startHelpPage(h);
  drawHelpHint(h);
  drawHelpBoxTop(h, 5, kBoxColumn);
  drawHelpBoxRow(h, 6);
  writeHelpText(h, 6, 31, title, h.ui.palette.highlight, h.ui.palette.boxBackground);
}

void writeHelpText(HelpView& h, int row, int column, std::string_view utf8, int fg, int bg) {
  writeAt(h.ui, row, column, utf8ToCp437(utf8), fg, bg);
}

void drawHelpBoxTop(HelpView& h, int row, int column) {
  writeAt(h.ui, row, column, frameRow(box::topLeft, box::horizontal, box::topRight), h.ui.palette.boxText,
          h.ui.palette.boxBackground);
}

void drawHelpBoxRow(HelpView& h, int row, int column) {
  writeAt(h.ui, row, column, frameRow(box::vertical, ' ', box::vertical), h.ui.palette.boxText,
          h.ui.palette.boxBackground);
}

// `lastShadowRow` has to lie below `row`, or the run from column 6 would cover the bottom edge.
void drawHelpBoxBottom(HelpView& h, int row, int lastShadowRow) {
  const Palette& p = h.ui.palette;
  writeAt(h.ui, row, kBoxColumn, frameRow(box::bottomLeft, box::horizontal, box::bottomRight), p.boxText,
          p.boxBackground);
  // The monochrome shadow entry is bright white: there the shadow takes the box text colour.
  int fg = h.monochromePalette ? p.boxText : p.shadow;
  int bg = h.monochromePalette ? p.backdrop : p.boxBackground;
  const std::string bottom(74, kBlock);
  // A `lastShadowRow` of 25 gives rows 6 to 24 here, one of 22 gives 6 to 22.
  for (int r = 6; r <= std::min(lastShadowRow, kScreenRows - 1); ++r)
    writeAt(h.ui, r, 78, std::string(2, kBlock), fg, bg);
  // A shadow down to row 25 is handed to that row's owner; its columns 78 and 79 are in
  // the bottom run.
  if (lastShadowRow == kScreenRows)
    drawBottomRow(h.ui.console.screen, RowContent{{RowSpan{6, bottom, {fg, bg}}}, std::nullopt});
  else
    writeAt(h.ui, lastShadowRow, 6, bottom, fg, bg);
  setColours(h.ui, p.boxText, p.boxBackground);
}

}  // namespace ms
