/*
 * Paints the hot key screen inside the shared help box, rows 8 to 18 from a table and the rest
 * from fixed calls. Frames go down before text and highlighted letters after their sentences,
 * since a later write replaces the cells beneath it.
 */
#include <array>
#include <string_view>

#include "help/help_box.h"
#include "help/help_screens.h"

namespace ms {
namespace {

constexpr int kKeyColumn = 9;
constexpr int kTextColumn = 18;

struct KeyRow {
  int row;
  std::string_view key;
  std::array<std::string_view, 3> text;  // the middle piece is highlighted
};

// The rows run from 8 to 18 without a gap because drawing an entry also draws its borders: a
// skipped row would leave a hole in the box.
constexpr KeyRow kKeyRows[] = {
    {8, "Esc", {"- to ", "E", "xit MAILSIFT or to Return from HELP"}},
    {9, "H", {"- to view the ", "H", "elp screens"}},
    {10, "↓ N ◄─┘ ", {"- to view the ", "N", "ext message"}},
    {11, "↑ R", {"- to view the previous message - (", "R", ")everse Read"}},
    {12, "← PgUp", {"- selects the ", "previous page", " of the onscreen message"}},
    {13, "→ PgDn", {"- selects the ", "next page", " of the onscreen message"}},
    {14, "P", {"- to ", "P", "rint the onscreen message (to LPT#)"}},
    {15, "F", {"- to Print the onscreen message plus a ", "F", "orm Feed"}},
    {16, "B", {"- to insert a ", "B", "ook mark and return to Menus"}},
    {17, "M", {"- to exit message screen and return to ", "M", "enus"}},
    {18, "C", {"- to activate the ", "C", "leanout routine"}},
};

// The letters of the toggle keys, highlighted in their words on rows 19 and 20.
struct Letter {
  int row;
  int column;
  std::string_view letter;
};
// These columns are absolute, so rewording a sentence means recounting them: row 19's starts at
// 18, and "- toggle " (9) and "Message " (8) put D at 35.
constexpr Letter kToggleLetters[] = {{19, 35, "D"}, {19, 44, "U"}, {19, 62, "L"}, {20, 27, "S"}, {20, 39, "E"}};

void drawKeyRow(HelpView& h, const KeyRow& k) {
  const Palette& p = h.ui.palette;
  drawHelpBoxRow(h, k.row);
  writeHelpText(h, k.row, kKeyColumn, k.key, p.highlight, p.boxBackground);
  int column = kTextColumn;
  for (size_t i = 0; i < k.text.size(); ++i) {
    writeHelpText(h, k.row, column, k.text[i], i == 1 ? p.highlight : p.boxText, p.boxBackground);
    // size() counts UTF-8 bytes, which match cells only while the pieces are ASCII. On row 8 the 5
    // bytes of "- to " put "E" at 23 and the rest at 24.
    column += static_cast<int>(k.text[i].size());
  }
}

}  // namespace

void drawHotKeysHelp(HelpView& h) {
  const Palette& p = h.ui.palette;
  startFramedHelpScreen(h, "MAILSIFT Hot Keys:");
  drawHelpBoxRow(h, 7);
  for (const KeyRow& k : kKeyRows) drawKeyRow(h, k);

  drawHelpBoxRow(h, 19);
  writeHelpText(h, 19, 8, "D U L S E", p.highlight, p.boxBackground);
  writeHelpText(h, 19, kTextColumn, "- toggle Message Display, Upper Case check, Line Wrap", p.boxText,
                p.boxBackground);
  drawHelpBoxRow(h, 20);
  writeHelpText(h, 20, 20, "check, Sound, or NoEcho Mode parameters", p.boxText, p.boxBackground);
  for (const Letter& l : kToggleLetters) writeHelpText(h, l.row, l.column, l.letter, p.highlight, p.boxBackground);

  drawHelpBoxRow(h, 21);
  drawHelpBoxRow(h, 22);
  writeHelpText(h, 22, 21, "(if multiple keys are indicated, any", p.boxText, p.boxBackground);
  drawHelpBoxRow(h, 23);
  writeHelpText(h, 23, 21, "single key shown will activate feature)", p.boxText, p.boxBackground);
  // The box ends on row 24, so its shadow falls on row 25 and goes through drawBottomRow.
  drawHelpBoxBottom(h, 24, 25);
  noteHelpScreenDrawn(h, help_screen::hotKeys);
}

}  // namespace ms
