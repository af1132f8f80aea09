/*
 * Draws the help screens on text page 3 of the headless screen model and checks what lands there,
 * text and colour apart. The text is compared row by row with pictures stored below, the colours
 * cell by cell with entries of the fixture's palette. A test first sets the names, table entries,
 * counters, message or palette it needs, then calls a drawing function with the fixture's help
 * view, then reads page 3 back. The state shared with the message screen also records which help
 * screen page 3 holds, and that record is checked after drawing.
 */
#include "help/help_screens.h"

#include <gtest/gtest.h>

#include "help/help_fixture.h"

namespace ms {
namespace {

using testing::HelpFixture;
using testing::pageRows;

// The three screens as they stand on the page, each row without its trailing blanks.
const std::vector<std::string> kHotKeysScreen = {
    "                                                                 PgUp/PgDn/Esc",
    "",
    "",
    "",
    "   ╔════════════════════════════════════════════════════════════════════════╗",
    "   ║                          MAILSIFT Hot Keys:                            ║██",
    "   ║                                                                        ║██",
    "   ║    Esc      - to Exit MAILSIFT or to Return from HELP                  ║██",
    "   ║    H        - to view the Help screens                                 ║██",
    "   ║    ↓ N ◄─┘  - to view the Next message                                 ║██",
    "   ║    ↑ R      - to view the previous message - (R)everse Read            ║██",
    "   ║    ← PgUp   - selects the previous page of the onscreen message        ║██",
    "   ║    → PgDn   - selects the next page of the onscreen message            ║██",
    "   ║    P        - to Print the onscreen message (to LPT#)                  ║██",
    "   ║    F        - to Print the onscreen message plus a Form Feed           ║██",
    "   ║    B        - to insert a Book mark and return to Menus                ║██",
    "   ║    M        - to exit message screen and return to Menus               ║██",
    "   ║    C        - to activate the Cleanout routine                         ║██",
    "   ║   D U L S E - toggle Message Display, Upper Case check, Line Wrap      ║██",
    "   ║               check, Sound, or NoEcho Mode parameters                  ║██",
    "   ║                                                                        ║██",
    "   ║                (if multiple keys are indicated, any                    ║██",
    "   ║                single key shown will activate feature)                 ║██",
    "   ╚════════════════════════════════════════════════════════════════════════╝██",
    "     ██████████████████████████████████████████████████████████████████████████",
};
// Holds for the names set in FileNamesRowByRow. The box ends on row 21 and its shadow on row 22;
// the three empty strings at the end stand for rows 23 to 25, since pageRows returns 25 rows and
// the vectors must be equal in size too.
const std::vector<std::string> kFileNamesScreen = {
    "                                                                 PgUp/PgDn/Esc",
    "",
    "",
    "",
    "   ╔════════════════════════════════════════════════════════════════════════╗",
    "   ║                          MAILSIFT Filenames:                           ║██",
    "   ║                                                                        ║██",
    "   ║    Reading:  C:\\DL\\NEWS.MSG                                            ║██",
    "   ║                                                                        ║██",
    "   ║    F1  - ADDTO.TXT                 Alt+F1  - ALT1.TXT                  ║██",
    "   ║    F2  - \\LONG\\DIRECTORY\\KEEP.TXT  Alt+F2  -                           ║██",
    "   ║    F3  -                           Alt+F3  -                           ║██",
    "   ║    F4  -                           Alt+F4  -                           ║██",
    "   ║    F5  -                           Alt+F5  -                           ║██",
    "   ║    F6  -                           Alt+F6  -                           ║██",
    "   ║    F7  -                           Alt+F7  -                           ║██",
    "   ║    F8  -                           Alt+F8  -                           ║██",
    "   ║    F9  -                           Alt+F9  -                           ║██",
    "   ║    F10 - TEN.TXT                   Alt+F10 - ALT10.TXT                 ║██",
    "   ║                                                                        ║██",
    "   ╚════════════════════════════════════════════════════════════════════════╝██",
    "     ██████████████████████████████████████████████████████████████████████████",
    "",
    "",
    "",
};
// Row 25 is no fixed text: it is the information line for a 30-line message turned to its second
// page, hence "Pg 2 of 2". A change to that line changes this picture, and the brackets on row 24
// must then be moved to match.
const std::vector<std::string> kInfoLineScreen = {
    "                        MAILSIFT Information Line Key            PgUp/PgDn/Esc",
    " ╔════════════════════════════════════════════════════════════════════════╗",
    " ║                        MAILSIFT Action messages                        ║",
    " ║ Following...     - the file is still written, waiting for more of it.  ║",
    " ║ Searching...     - MAILSIFT is finding and preparing the next message. ║",
    " ║ Searching...     - MAILSIFT acknowledges your N/R key press, and will  ║",
    " ║                    present the next message as soon as it is ready.    ║",
    " ║ Waiting...       - the next message is ready, press `N' to see it.     ║",
    " ║ Processing..     - Echo Mode changed, reprocessing message.            ║",
    " ║ Cleaning Up!     - unwanted formatting characters are being removed.   ║",
    " ║ Last Message     - the last message is onscreen, press Esc/Q/M.        ║",
    " ║ Printing message to LPT# - onscreen message is being printed.          ║",
    " ║ Adding message to [fn]   - onscreen message is being added to [fn].    ║",
    " ╚══╤═════════════════════════════════════════════════════════════════════╝",
    "    │                        ╔═══════════════════════════════════════════════╗",
    "    │                        ║ For the current message, shows which page you ║",
    "    │                        ║ are viewing and the total number of pages     ║",
    "    │  ╔═════════════════════════════╗══╔════════════════════╗═══════════╤═══╝",
    "    │  ║        Hot Key Area         ║  ║ Messages processed ║           │",
    "    │  ║                             ║  ╚════════╤═══════════╝           │",
    "    │  ║ Shows which keys are active ║           │     ╔═════════════╗   │",
    "    │  ╚═══════════════════╤═════════╝           │     ║ Names found ║   │",
    "    │                      │                     │     ╚════╤════════╝   │",
    "╒═══╧═══════╕ ╒════════════╧═══════════════╕ ╒═══╧════╕╒════╧════╕ ╒═════╧═════╕",
    " Searching...║ F#/H/N/R/P/F/B/M/C/D/U/L/S/E ║ MS = 1    NF = 0    ║ Pg 2 of 2",
};

// The help view is built before a test body runs, yet tests fill names, addToTable and palette
// afterwards and expect the drawing to show them. The view must therefore go on seeing the
// fixture's objects, not copies taken when it was built.
struct HelpScreens : HelpFixture {
  HelpView help = helpView();
  // Rows and columns count from 1, while the vector from pageRows counts from 0: screen row 12 is
  // element 11 there.
  const Cell& cell(int r, int c) { return cellAt(screenModel(), 3, r, c); }
  // Cells `count` long from row r, column c, all in fg on bg.
  void expectColours(int r, int c, int count, int fg, int bg) {
    // The checks do not stop at the first wrong cell, so a shifted field reports its whole extent
    // with the colours found.
    for (int i = 0; i < count; ++i)
      EXPECT_TRUE(cell(r, c + i).fg == fg && cell(r, c + i).bg == bg)
          << "row " << r << ", column " << c + i << ": " << int(cell(r, c + i).fg) << " on " << int(cell(r, c + i).bg);
  }
  // Column c of every row from `from` to `to` in fg on bg.
  void expectColumnColours(int c, int from, int to, int fg, int bg) {
    // Both ends are included: rows 6 to 25 are 20 cells.
    for (int r = from; r <= to; ++r) expectColours(r, c, 1, fg, bg);
  }
};

TEST_F(HelpScreens, HotKeysRowByRowWithTheirColours) {
  // Page 3 is first marked as holding screen 2, then as drawn over by a message, so the 1 read
  // back below has to come from the drawing itself.
  heldByHelp(shared.page3, 2);
  drawnOverByMessage(shared.page3);
  drawHotKeysHelp(help);
  // Only text is compared here, with trailing blanks cut; a wrong colour, or a coloured blank at
  // the end of a row, shows up only in the checks that follow.
  EXPECT_EQ(pageRows(screenModel(), 3), kHotKeysScreen);
  EXPECT_EQ(helpOnPage3(shared.page3), 1);
  EXPECT_EQ(screenModel().activePage, 3);
  EXPECT_EQ(screenModel().visiblePage, 3);

  const Palette& p = palette;
  // The hint's 13 characters stand in columns 66 to 78; the coloured field has one blank more on
  // either side, 65 to 79.
  expectColours(1, 65, 15, p.accent, p.boxText);  // the hint
  expectColours(1, 1, 64, p.boxText, p.backdrop);
  // The box is 74 cells wide, columns 4 to 77, borders included. Its shadow lies in columns 78 and
  // 79 and starts one row lower, so row 5 has none.
  expectColours(5, 4, 74, p.boxText, p.boxBackground);
  expectColours(6, 31, 18, p.highlight, p.boxBackground);
  expectColours(8, 9, 3, p.highlight, p.boxBackground);  // Esc
  // Columns 18 to 22 hold "- to ", so the highlight starts exactly at the E in column 23 and ends
  // there; the plain text then runs to column 76, just inside the border.
  expectColours(8, 18, 5, p.boxText, p.boxBackground);
  expectColours(8, 23, 1, p.highlight, p.boxBackground);  // E of Exit
  expectColours(8, 24, 53, p.boxText, p.boxBackground);
  expectColours(10, 9, 8, p.highlight, p.boxBackground);  // the Enter key's picture
  expectColours(12, 32, 13, p.highlight, p.boxBackground);  // previous page
  expectColours(13, 32, 9, p.highlight, p.boxBackground);   // next page
  expectColours(19, 8, 9, p.highlight, p.boxBackground);    // D U L S E
  // The highlighted letters inside the words are the keys themselves: D of Display, U of Upper and
  // L of Line here, S of Sound and the E in the middle of NoEcho on the next row.
  for (int c : {35, 44, 62}) expectColours(19, c, 1, p.highlight, p.boxBackground);
  for (int c : {27, 39}) expectColours(20, c, 1, p.highlight, p.boxBackground);
  // The stretches between highlighted letters are checked too, so that a highlight running on past
  // its letter fails.
  expectColours(19, 36, 8, p.boxText, p.boxBackground);
  expectColours(20, 28, 11, p.boxText, p.boxBackground);
  // The shadow down the right and along the bottom; the rest is backdrop.
  for (int c : {78, 79}) expectColumnColours(c, 6, 25, p.shadow, p.boxBackground);
  // The bottom shadow starts in column 6, two columns in from the box's left edge; its last two
  // cells, 78 and 79, were covered by the column check above.
  expectColours(25, 6, 72, p.shadow, p.boxBackground);
  expectColours(25, 1, 5, p.boxText, p.backdrop);
  expectColumnColours(80, 1, 25, p.boxText, p.backdrop);
  expectColours(5, 78, 2, p.boxText, p.backdrop);
  expectColumnColours(3, 1, 25, p.boxText, p.backdrop);
}

TEST_F(HelpScreens, TheMonochromeShadowIsBoxTextOnBackdrop) {
  palette = loadPalette(true);
  // Both settings are needed: the palette supplies the colours, while this flag makes the drawing
  // choose another pair for the shadow. It is set by hand because the view was built while the
  // fixture's monochrome was still false.
  help.monochromePalette = true;
  drawHotKeysHelp(help);
  for (int c : {78, 79}) expectColumnColours(c, 6, 25, palette.boxText, palette.backdrop);
  expectColours(25, 6, 74, palette.boxText, palette.backdrop);
  // Drawn over the hot keys screen without clearing in between. This box is shorter, so its shadow
  // ends on row 22, not 25.
  drawFileNamesHelp(help);
  for (int c : {78, 79}) expectColumnColours(c, 6, 22, palette.boxText, palette.backdrop);
  expectColours(22, 6, 74, palette.boxText, palette.backdrop);
  // The box itself keeps its own background; only the shadow changes its pair.
  expectColours(5, 4, 74, palette.boxText, palette.boxBackground);
}

TEST_F(HelpScreens, FileNamesRowByRow) {
  names.downloadFilePath = "C:\\DL\\NEWS.MSG";
  // Entries 1 to 10 belong to F1 to F10 and 11 to 20 to Alt+F1 to Alt+F10, so entry 11 appears
  // beside F1 and entry 20 beside F10.
  addToTable[1] = "ADDTO.TXT";
  addToTable[2] = "C:\\MAIL\\SAVED\\VERY\\LONG\\DIRECTORY\\KEEP.TXT";  // only its last 24 characters
  addToTable[10] = "TEN.TXT";
  addToTable[11] = "ALT1.TXT";
  addToTable[20] = "ALT10.TXT";
  drawFileNamesHelp(help);
  EXPECT_EQ(pageRows(screenModel(), 3), kFileNamesScreen);
  EXPECT_EQ(helpOnPage3(shared.page3), 2);

  const Palette& p = palette;
  expectColours(1, 65, 15, p.accent, p.boxText);
  expectColours(6, 31, 19, p.highlight, p.boxBackground);
  expectColours(8, 9, 10, p.highlight, p.boxBackground);  // "Reading:  "
  // The path field is 58 cells, columns 19 to 76, and has one colour to the border however short
  // the path is.
  expectColours(8, 19, 58, p.boxText, p.boxBackground);   // the path and its blanks
  expectColours(19, 9, 3, p.highlight, p.boxBackground);  // F10
  expectColours(19, 13, 9, p.boxText, p.boxBackground);
  expectColours(19, 41, 7, p.highlight, p.boxBackground);  // Alt+F10
  expectColours(19, 49, 11, p.boxText, p.boxBackground);
  for (int c : {78, 79}) expectColumnColours(c, 6, 22, p.shadow, p.boxBackground);
  expectColours(22, 6, 74, p.shadow, p.boxBackground);
  // Below the shadow the rows must be plain backdrop across the full width.
  for (int r : {23, 24, 25}) expectColours(r, 1, 80, p.boxText, p.backdrop);
}

TEST_F(HelpScreens, ALongPathKeepsItsEndAndTheBoxStaysWhole) {
  // 3 + 60 + 9 = 72 characters, too long for the 58-cell field. The dots take 3 cells and the last
  // 55 characters the rest, so the drive and 14 of the X's are dropped.
  std::string deep = "D:\\" + std::string(60, 'X') + "\\NEWS.MSG";
  names.downloadFilePath = deep;
  addToTable[3] = "A\tB";  // a control character would move the cursor
  drawFileNamesHelp(help);
  std::string row8 = rowText(screenModel(), 3, 8);
  EXPECT_EQ(row8, "   ║    Reading:  ..." + deep.substr(deep.size() - 55) + "║██ ");
  // rowText gives UTF-8, in which the border character takes three bytes: these 20 bytes are 18
  // columns, ending with one blank after the name.
  EXPECT_EQ(rowText(screenModel(), 3, 12).substr(0, 20), "   ║    F3  - A?B ");
  // The question mark takes one cell like the blank it replaces, so a row of the same length means
  // the right border and shadow have not moved.
  EXPECT_EQ(pageRows(screenModel(), 3)[11].size(), kFileNamesScreen[11].size());
}

TEST_F(HelpScreens, InformationLineRowByRowUnderTheLineAsItStands) {
  show(numberedLines(30));
  // The second page makes the page field differ from its first-page state, which shows that row 25
  // is taken from the current view.
  nextPage(pv.view);
  drawInfoLineHelp(help);
  EXPECT_EQ(pageRows(screenModel(), 3), kInfoLineScreen);
  EXPECT_EQ(helpOnPage3(shared.page3), 3);

  const Palette& p = palette;
  expectColours(1, 24, 31, p.backdrop, p.boxText);
  expectColours(1, 65, 15, p.accent, p.boxText);
  expectColours(2, 2, 74, p.boxText, p.boxBackground);
  expectColours(3, 27, 24, p.highlight, p.boxBackground);
  // Rows 5 and 6 both say "Searching..."; only the blinking one on row 6 means that a key press
  // was acknowledged, so the colour carries the difference and row 5 is checked to be steady.
  expectColours(6, 4, 12, p.blinkingHelpWord, p.boxBackground);
  expectColours(6, 16, 60, p.boxText, p.boxBackground);
  expectColours(9, 4, 12, p.blinkingHelpWord, p.boxBackground);
  expectColours(11, 4, 13, p.blinkingHelpWord, p.boxBackground);
  expectColours(5, 4, 12, p.boxText, p.boxBackground);
  expectColours(14, 2, 74, p.boxText, p.boxBackground);
  expectColumnColours(5, 15, 23, p.boxText, p.backdrop);
  for (int r : {15, 16, 17}) expectColours(r, 30, 49, p.boxText, p.accent);
  for (int r : {18, 19, 20, 21, 22}) expectColours(r, 8, 31, p.boxText, p.boxBackground);
  // Three label boxes meet on row 18. The page box's bottom border runs from column 30 to 78, and
  // the other two boxes lie over it, leaving it visible in columns 39 and 40 and again from 63.
  expectColours(18, 39, 2, p.boxText, p.accent);
  for (int r : {18, 19, 20}) expectColours(r, 41, 22, p.infoLineText, p.infoLineBackground);
  expectColours(18, 63, 16, p.boxText, p.accent);
  for (int r : {21, 22, 23}) expectColours(r, 56, 15, p.boxText, p.boxBackground);
  expectColumnColours(74, 19, 23, p.boxText, p.backdrop);
  expectColumnColours(50, 21, 23, p.boxText, p.backdrop);
  // The hot key box ends on row 22, so its connecting line is a single cell, while the line in
  // column 74 needs five rows.
  expectColours(23, 28, 1, p.boxText, p.backdrop);
  expectColours(24, 1, 80, p.boxText, p.backdrop);
  expectColours(19, 63, 11, p.boxText, p.backdrop);
  expectColours(25, 1, 13, p.blinkingActionText, p.infoLineBackground);
  expectColours(25, 14, 67, p.infoLineText, p.infoLineBackground);
}

// Each bracket of row 24 spans one area of the information line under it, and its
// joint leads up to that area's label.
TEST_F(HelpScreens, TheBracketsStandOverTheFiveAreasOfTheLine) {
  // Four-digit counts and ten pages fill the fields much further than the stored picture does, yet
  // the areas must still stand under the same brackets.
  counters.messagesProcessed = 1234;
  counters.namesFound = 5678;
  show(numberedLines(240));
  drawInfoLineHelp(help);
  // rowBytes gives one byte for each cell, so positions in these strings are columns less one; the
  // UTF-8 of rowText would not line up.
  std::string line = rowBytes(screenModel(), 3, 25);
  std::string brackets = rowBytes(screenModel(), 3, 24);
  size_t bar1 = line.find('\xBA'), bar2 = line.find('\xBA', bar1 + 1), bar3 = line.find('\xBA', bar2 + 1);
  // No bar separates the two counters, so their areas are split at this label, the blank before it
  // going to the second. In the stored picture the label is at 56, which gives areas 45 to 54 and
  // 55 to 65.
  size_t nf = line.find("NF =");
  ASSERT_NE(bar3, std::string::npos);
  // Ends the test here, because the unsigned sums below mean nothing without a found position.
  ASSERT_NE(nf, std::string::npos);
  // 0-based [first, last] of each area, from what row 25 shows.
  std::vector<std::pair<size_t, size_t>> areas = {
      {0, bar1 - 1}, {bar1 + 1, bar2 - 1}, {bar2 + 1, nf - 2}, {nf - 1, bar3 - 1}, {bar3 + 1, 79}};
  std::vector<std::pair<size_t, size_t>> spans;
  // Pairs each left corner with the next right corner. A corner without a partner gives npos as
  // its end, which matches no area and fails the comparison.
  for (size_t at = brackets.find('\xD5'); at != std::string::npos; at = brackets.find('\xD5', at + 1))
    spans.push_back({at, brackets.find('\xB8', at)});
  EXPECT_EQ(spans, areas);
  EXPECT_EQ(line.substr(bar2 + 2, 4), "MS =");
  EXPECT_EQ(line.substr(nf + 5, 4), "5678");
  EXPECT_EQ(line.substr(bar3 + 1, 12), " Pg 1 of 10 ");

  // Every joint on row 24 has a line on row 23 above it, or the foot of a label box.
  std::string above = rowBytes(screenModel(), 3, 23);
  // The names box has its foot on row 23 itself, leaving no room for a line, so its joint in
  // column 61 meets the box directly; the other four meet a vertical line.
  for (size_t at = brackets.find('\xCF'); at != std::string::npos; at = brackets.find('\xCF', at + 1))
    EXPECT_TRUE(above[at] == '\xB3' || above[at] == '\xD1') << "column " << at + 1;
}

TEST_F(HelpScreens, OnMonochromeTheLabelledLineIsReversedAndRow25KeepsItsColours) {
  palette = loadPalette(true);
  help.monochromePalette = true;
  drawInfoLineHelp(help);
  // Text and background of the information line are exchanged for this label box alone; row 25 is
  // checked next with the usual order.
  for (int r : {18, 19, 20}) expectColours(r, 41, 22, palette.infoLineBackground, palette.infoLineText);
  expectColours(25, 14, 67, palette.infoLineText, palette.infoLineBackground);
  // The exchange must leave no trace in the fixture's palette, or whatever is drawn next would
  // take the reversed colours.
  EXPECT_EQ(palette.infoLineText, loadPalette(true).infoLineText);
  // The other entries are not exchanged.
  expectColours(15, 30, 49, palette.boxText, palette.accent);
  expectColours(6, 4, 12, palette.blinkingHelpWord, palette.boxBackground);
}

TEST_F(HelpScreens, DrawHelpScreenDrawsTheOneAsked) {
  // The screens are drawn over one another without clearing. helpScreenOn looks at row 6 before
  // row 1, so screen 3 is recognised only if screen 2's title is gone from row 6.
  for (int screen : {1, 2, 3}) {
    drawHelpScreen(help, screen);
    EXPECT_EQ(testing::helpScreenOn(screenModel(), 3), screen);
    EXPECT_EQ(helpOnPage3(shared.page3), screen);
  }
}

}  // namespace
}  // namespace ms
