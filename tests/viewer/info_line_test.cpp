/*
 * Checks the information line on screen row 25 column by column: the action text, key list,
 * message counts and page field, and the colours each is drawn in. Each test fills an action state
 * and a set of figures, draws into an in-memory text screen and reads the cells back. Partial
 * updates and end-of-pass hints are tested on top of a line already drawn, because they rewrite
 * only some columns and rely on the rest being there.
 */
#include "viewer/info_line.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace ms {
namespace {

class InfoLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setTextMode(s);
    info.actionColour = p.blinkingActionText;
  }
  std::string row25() { return rowText(s, 0, 25); }
  // Columns are 1-based and inclusive, as on the screen. This reads raw code page 437 bytes, one
  // per column, so the bar is "\xBA"; row25() gives text in which the bar takes several bytes, and
  // offsets past it would not be columns.
  std::string columns(int from, int to) { return rowBytes(s, 0, 25).substr(from - 1, to - from + 1); }

  TextScreen s;
  Palette p = loadPalette(false);
  InfoLine info;
};

TEST_F(InfoLineTest, StartOfAPassColumnForColumn) {
  drawInfoLine(s, p, info, InfoFigures{0, 0, 1, 0, false});
  EXPECT_EQ(row25(),
            " Searching...║ F#/H/N/R/P/F/B/M/C/D/U/L/S/E ║ MS = 0    NF = 0    ║ Pg 1 of 0   ");
  EXPECT_EQ(columns(47, 50), "MS =");
  EXPECT_EQ(columns(51, 53), " 0 ");
  EXPECT_EQ(columns(57, 60), "NF =");
  EXPECT_EQ(columns(61, 63), " 0 ");
  EXPECT_EQ(columns(67, 67), "\xBA");
  for (int c = 1; c <= 13; ++c) {
    EXPECT_EQ(cellAt(s, 0, 25, c).fg, p.blinkingActionText) << c;
    EXPECT_EQ(cellAt(s, 0, 25, c).bg, p.infoLineBackground) << c;
  }
  for (int c = 14; c <= 80; ++c) {
    EXPECT_EQ(cellAt(s, 0, 25, c).fg, p.infoLineText) << c;
    EXPECT_EQ(cellAt(s, 0, 25, c).bg, p.infoLineBackground) << c;
  }
  // Drawing must hand the screen back with the message colours current, or text written next would
  // take the line's colours.
  EXPECT_EQ(s.fg, p.messageText);
  EXPECT_EQ(s.bg, p.messageBackground);
}

TEST_F(InfoLineTest, FourDigitCountsKeepTheFixedColumns) {
  setAction(info, action::waiting, p.actionText);
  drawInfoLine(s, p, info, InfoFigures{1234, 9999, 10, 10, false});
  EXPECT_EQ(row25(),
            " Waiting...  ║ F#/H/N/R/P/F/B/M/C/D/U/L/S/E ║ MS = 1234 NF = 9999 ║ Pg 10 of 10 ");
  EXPECT_EQ(cellAt(s, 0, 25, 2).fg, p.actionText);
}

// Longer counts take room from the key area: the page field stays at 67, the line
// ends at 80, and nothing spills onto another row or over the start of row 25.
TEST_F(InfoLineTest, LongCountsNeverCorruptTheLine) {
  struct Case {
    int64_t ms, nf;
    const char* expected;
  };
  // The key list has 28 characters, in columns 16 to 43. Each digit past four moves the bar after
  // it one column left, and keys drop off whole with their slash. 12345 costs one column, so "/E"
  // goes and a spare blank remains; two ten-digit counts cost 12, leaving the 16 characters up to
  // "M".
  const Case cases[] = {
      {12345, 3, " Searching...║ F#/H/N/R/P/F/B/M/C/D/U/L/S  ║ MS = 12345 NF = 3    ║ Pg 1 of 2   "},
      {5, 123456, " Searching...║ F#/H/N/R/P/F/B/M/C/D/U/L/S ║ MS = 5    NF = 123456 ║ Pg 1 of 2   "},
      {2147483647, 2147483647, " Searching...║ F#/H/N/R/P/F/B/M ║ MS = 2147483647 NF = 2147483647 ║ Pg 1 of 2   "},
  };
  for (const Case& c : cases) {
    setTextMode(s);
    locate(s, 24, 1);
    writeText(s, "row 24");
    drawInfoLine(s, p, info, InfoFigures{c.ms, c.nf, 1, 2, false});
    EXPECT_EQ(row25(), c.expected);
    EXPECT_EQ(rowText(s, 0, 24).substr(0, 7), "row 24 ");
  }
  // Beyond what any pass can count, the line still holds together.
  drawInfoLine(s, p, info, InfoFigures{INT64_MAX, INT64_MAX, 1, 2, false});
  // Two 19-digit counts need 30 extra columns, more than the key list can give, so only the action
  // text, the page field and the NF count are checked.
  EXPECT_EQ(rowBytes(s, 0, 25).substr(0, 13), " Searching...");
  EXPECT_EQ(columns(67, 80), "\xBA Pg 1 of 2   ");
  EXPECT_NE(rowText(s, 0, 25).find("NF = 9223372036854775807 "), std::string::npos);
}

TEST_F(InfoLineTest, DeviceActionReplacesTheLeftPartAndALongNameIsCut) {
  info.actionColour = p.actionText;
  info.deviceActionShown = true;
  info.deviceActionText = "  Printing message to LPT1:";
  drawInfoLine(s, p, info, InfoFigures{3, 4, 2, 5, false});
  // The text is 27 characters, and 39 blanks fill it out to column 66, wiping keys and counts up
  // to the bar at 67.
  EXPECT_EQ(row25(), "  Printing message to LPT1:" + std::string(39, ' ') + "║ Pg 2 of 5   ");
  info.deviceActionText = "  Adding message to " + std::string(70, 'X');
  drawInfoLine(s, p, info, InfoFigures{3, 4, 2, 5, false});
  EXPECT_EQ(columns(1, 66), ("  Adding message to " + std::string(70, 'X')).substr(0, 66));
  EXPECT_EQ(columns(67, 80), "\xBA Pg 2 of 5   ");
}

TEST_F(InfoLineTest, PgBlinksForAMessageWithNamesAmongAllMessages) {
  drawInfoLine(s, p, info, InfoFigures{1, 1, 1, 1, true});
  EXPECT_EQ(columns(69, 70), "Pg");
  EXPECT_EQ(cellAt(s, 0, 25, 69).fg, p.blinkingActionText);
  EXPECT_EQ(cellAt(s, 0, 25, 70).fg, p.blinkingActionText);
  EXPECT_EQ(cellAt(s, 0, 25, 71).fg, p.infoLineText);
  drawInfoLine(s, p, info, InfoFigures{1, 1, 1, 1, false});
  EXPECT_EQ(cellAt(s, 0, 25, 69).fg, p.infoLineText);
}

TEST_F(InfoLineTest, ProcessedCountRewritesOnlyItsColumnsUntilItOutgrowsThem) {
  drawInfoLine(s, p, info, InfoFigures{7, 2, 1, 3, false});
  std::string before = rowBytes(s, 0, 25);
  updateProcessedCount(s, p, info, InfoFigures{9876, 2, 1, 3, false});
  std::string after = rowBytes(s, 0, 25);
  EXPECT_EQ(after.substr(0, 50), before.substr(0, 50));
  EXPECT_EQ(after.substr(50, 6), " 9876 ");
  EXPECT_EQ(after.substr(56), before.substr(56));
  // Five digits no longer fit the six columns 51 to 56 with a blank on either side, so the whole
  // line is laid out again and the key list gives up "/E".
  updateProcessedCount(s, p, info, InfoFigures{10000, 2, 1, 3, false});
  EXPECT_EQ(row25(), " Searching...║ F#/H/N/R/P/F/B/M/C/D/U/L/S  ║ MS = 10000 NF = 2    ║ Pg 1 of 3   ");
}

TEST_F(InfoLineTest, SearchingKeepsItsBlinkWhileAReReadIsAsked) {
  info.actionColour = p.blinkingActionText;
  setSearching(info, p, 2);
  EXPECT_EQ(info.actionColour, p.blinkingActionText);
  setSearching(info, p, 0);
  EXPECT_EQ(info.actionMessage, " Searching...");
  EXPECT_EQ(info.actionColour, p.actionText);
}

TEST_F(InfoLineTest, EndWarnings) {
  struct Case {
    int64_t processed;
    bool lastLineMissed;
    std::optional<SearchInForce> noneShown;
    const char* hint;
    int64_t lostStarts = 0;
  };
  // The rows fix the precedence: nothing processed, then last line missed, then lost starts, then
  // no search words. With 5 processed, a search in force and 2 lost starts, the lost-messages hint
  // wins.
  const Case cases[] = {
      {0, true, SearchInForce{}, "...Check FIRST LINE Parameter!"},
      {0, false, std::nullopt, "...Check FIRST LINE Parameter!"},
      {1, true, std::nullopt, "...Check LAST LINE Parameter!"},
      {5, true, SearchInForce{}, "...Check LAST LINE Parameter!"},
      {1, false, SearchInForce{}, "...No SEARCH WORDS Found!     "},
      {5, false, std::nullopt, nullptr},
      {5, false, SearchInForce{}, "...Messages Lost: Try NoEcho! ", 2},
      {1, true, std::nullopt, "...Check LAST LINE Parameter!", 1},  // the older hints come first
  };
  for (const Case& c : cases) {
    setAction(info, action::lastMessage, p.blinkingActionText);
    // Redrawing for each case clears the previous hint, so the null-hint case compares against a
    // fresh line.
    drawInfoLine(s, p, info, InfoFigures{c.processed, 0, 1, 1, false});
    std::string before = rowBytes(s, 0, 25);
    showEndWarnings(s, p, c.processed, c.lastLineMissed, c.noneShown, c.lostStarts);
    if (!c.hint) {
      EXPECT_EQ(rowBytes(s, 0, 25), before);
      continue;
    }
    std::string hint = c.hint;
    // Hints start at column 15, over the key list. The trailing blanks matter: the 25 characters
    // of the search-word hint end at column 39 and would leave "/S/E" showing.
    EXPECT_EQ(columns(15, 14 + static_cast<int>(hint.size())), hint);
    EXPECT_EQ(cellAt(s, 0, 25, 15).fg, p.blinkingActionText);
    EXPECT_EQ(cellAt(s, 0, 25, 15).bg, p.infoLineBackground);
    EXPECT_EQ(s.fg, p.messageText);
  }
}

}  // namespace
}  // namespace ms
