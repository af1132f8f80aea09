/*
 * Draws the help screen that explains row 25, from tables of positioned text rather than code for
 * each label. A table entry names its colours as members of Palette, and they are looked up only
 * while drawing, so one table serves both the normal and the monochrome colours. The page is
 * cleared first, then the real information line goes on row 25, then the message box, the joining
 * lines and the labels above it. The dispatcher that picks one of the three help screens is here
 * too.
 */
#include <span>
#include <string_view>
#include <utility>

#include "help/help_box.h"
#include "help/help_screens.h"
#include "viewer/info_line.h"

namespace ms {
namespace {

using Colour = int Palette::*;

// Row and column are 1-based screen positions. The text is UTF-8, in which a box-drawing character
// takes three bytes but one cell, so text.size() is not the width on screen.
struct Piece {
  int row;
  int column;
  std::string_view text;
  Colour fg;
  Colour bg;
};

constexpr Colour kBoxText = &Palette::boxText;
constexpr Colour kBoxBackground = &Palette::boxBackground;
constexpr Colour kBackdrop = &Palette::backdrop;
constexpr Colour kAccent = &Palette::accent;
constexpr Colour kHighlight = &Palette::highlight;
constexpr Colour kHelpWord = &Palette::blinkingHelpWord;
constexpr Colour kInfoText = &Palette::infoLineText;
constexpr Colour kInfoBackground = &Palette::infoLineBackground;

// The action messages, in the box of rows 2 to 14 (its empty rows are drawn first).
constexpr Piece kActionMessages[] = {
    {1, 24, " MAILSIFT Information Line Key ", kBackdrop, kBoxText},
    {3, 27, "MAILSIFT Action messages", kHighlight, kBoxBackground},
    // The one row the box had free: the message of a pass that follows its file.
    {4, 2, "║ Following...     - the file is still written, waiting for more of it.  ║", kBoxText, kBoxBackground},
    {5, 2, "║ Searching...     - MAILSIFT is finding and preparing the next message. ║", kBoxText, kBoxBackground},
    {6, 4, "Searching...", kHelpWord, kBoxBackground},
    {6, 16, "     - MAILSIFT acknowledges your N/R key press, and will", kBoxText, kBoxBackground},
    {7, 23, "present the next message as soon as it is ready.    ║", kBoxText, kBoxBackground},
    {8, 2, "║ Waiting...       - the next message is ready, press `N' to see it.     ║", kBoxText, kBoxBackground},
    {9, 4, "Processing..", kHelpWord, kBoxBackground},
    {9, 16, "     - Echo Mode changed, reprocessing message.", kBoxText, kBoxBackground},
    {10, 2, "║ Cleaning Up!     - unwanted formatting characters are being removed.   ║", kBoxText, kBoxBackground},
    {11, 4, "Last Message ", kHelpWord, kBoxBackground},
    {11, 17, "    - the last message is onscreen, press Esc/Q/M.        ║", kBoxText, kBoxBackground},
    {12, 2, "║ Printing message to LPT# - onscreen message is being printed.          ║", kBoxText, kBoxBackground},
    {13, 2, "║ Adding message to [fn]   - onscreen message is being added to [fn].    ║", kBoxText, kBoxBackground},
    {14, 2, "╚══╤═════════════════════════════════════════════════════════════════════╝", kBoxText, kBoxBackground},
};

// The labels of the parts of the line and the brackets that stand over them on row 24.
constexpr Piece kPartLabels[] = {
    {15, 30, "╔═══════════════════════════════════════════════╗", kBoxText, kAccent},
    {16, 30, "║ For the current message, shows which page you ║", kBoxText, kAccent},
    {17, 30, "║ are viewing and the total number of pages     ║", kBoxText, kAccent},
    {18, 8, "╔═════════════════════════════╗", kBoxText, kBoxBackground},
    {18, 39, "══", kBoxText, kAccent},
    {18, 41, "╔════════════════════╗", kInfoText, kInfoBackground},
    {18, 63, "═══════════╤═══╝", kBoxText, kAccent},
    {19, 8, "║        Hot Key Area         ║", kBoxText, kBoxBackground},
    {19, 41, "║ Messages processed ║", kInfoText, kInfoBackground},
    {20, 8, "║                             ║", kBoxText, kBoxBackground},
    {20, 41, "╚════════╤═══════════╝", kInfoText, kInfoBackground},
    {21, 8, "║ Shows which keys are active ║", kBoxText, kBoxBackground},
    {21, 56, "╔═════════════╗", kBoxText, kBoxBackground},
    {22, 8, "╚═══════════════════╤═════════╝", kBoxText, kBoxBackground},
    {22, 56, "║ Names found ║", kBoxText, kBoxBackground},
    {23, 56, "╚════╤════════╝", kBoxText, kBoxBackground},
    {24, 1, "╒═══╧═══════╕ ╒════════════╧═══════════════╕ ╒═══╧════╕╒════╧════╕ ╒═════╧═════╕", kBoxText,
     kBackdrop},
};

// The lines that join each bracket to its label: column, first and last row.
struct Joint {
  int column;
  int fromRow;
  int toRow;
};
// Each line continues a "╤" above it and stops at row 23, because row 24 holds the matching "╧".
// For example, the "Messages processed" box starts at column 41 and its "╤" is the tenth
// character, so column 50; the line runs from row 21 to 23. Moving a label or bracket means moving
// its joint too.
constexpr Joint kJoints[] = {{5, 15, 23}, {28, 23, 23}, {50, 21, 23}, {74, 19, 23}};

// Pieces are written in table order, so a later one covers an earlier one where they overlap.
void drawPieces(HelpView& h, const Palette& colours, std::span<const Piece> pieces) {
  for (const Piece& piece : pieces) writeHelpText(h, piece.row, piece.column, piece.text, colours.*piece.fg, colours.*piece.bg);
}

// Row 25 as the message screen has it; in the menus, as a pass starts.
void drawCurrentInfoLine(HelpView& h) {
  // The callback may be unset, so it is tested before the call.
  if (h.ui.shared.drawInfoLine) {
    h.ui.shared.drawInfoLine();
    return;
  }
  // With no line to repeat, a default one with empty figures is drawn.
  InfoLine fresh;
  fresh.actionColour = h.ui.palette.actionText;
  drawInfoLine(h.ui.console.screen, h.ui.palette, fresh, InfoFigures{});
}

}  // namespace

void drawInfoLineHelp(HelpView& h) {
  // This has to come first: it selects and clears the page that everything below writes on.
  startHelpPage(h);
  drawCurrentInfoLine(h);
  // On a monochrome display the labelled box of the line shows it reversed; row 25
  // keeps the true colours.
  Palette colours = h.ui.palette;
  // The swap is made on a copy, so h.ui.palette stays as it was. Only the "Messages processed" box
  // uses these two colours.
  if (h.monochromePalette) std::swap(colours.infoLineBackground, colours.infoLineText);

  drawHelpHint(h);
  drawHelpBoxTop(h, 2, 2);
  // These rows supply borders that some pieces leave out: row 9 has text only, and row 7 starts at
  // column 23. The bottom edge comes from the table, as drawHelpBoxBottom works from column 4 and
  // this box starts at column 2.
  for (int row = 3; row <= 13; ++row) drawHelpBoxRow(h, row, 2);
  drawPieces(h, colours, kActionMessages);
  for (const Joint& j : kJoints)
    for (int row = j.fromRow; row <= j.toRow; ++row)
      writeHelpText(h, row, j.column, "│", colours.boxText, colours.backdrop);
  drawPieces(h, colours, kPartLabels);
  // Noted last, once the page is whole, since helpScreenIntact and lastHelpScreen rely on this
  // record.
  noteHelpScreenDrawn(h, help_screen::infoLine);
}

// Any number other than those of the other two screens draws the hot keys.
void drawHelpScreen(HelpView& h, int screen) {
  if (screen == help_screen::fileNames) drawFileNamesHelp(h);
  else if (screen == help_screen::infoLine) drawInfoLineHelp(h);
  else drawHotKeysHelp(h);
}

}  // namespace ms
