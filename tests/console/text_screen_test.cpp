#include "console/text_screen.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace ms {
namespace {

TEST(TextScreen, ControlCharactersActOnTheModelAndEscIsAGlyph) {
  TextScreen s;
  setTextMode(s);
  locate(s, 3, 5);
  writeText(s, "A\x1b[31mB");
  // ESC is drawn as its glyph; the rest follows as plain text.
  EXPECT_EQ(rowBytes(s, 0, 3).substr(0, 12), "    A\x1b[31mB ");
  EXPECT_EQ(rowText(s, 0, 3).substr(0, 14), "    A\u2190[31mB ");
  writeText(s, "\x07");
  EXPECT_EQ(s.pendingBeeps, 1);
  locate(s, 5, 1);
  writeText(s, "ab\tc");
  EXPECT_EQ(rowBytes(s, 0, 5).substr(0, 10), "ab      c ");
  writeText(s, "\rX");
  EXPECT_EQ(rowBytes(s, 0, 6).substr(0, 2), "X ");
  writeText(s, "\x0bH");
  EXPECT_EQ(rowBytes(s, 0, 1)[0], 'H');
  writeText(s, "\x1c\x1cR\x1f\x1d" "D");  // right, right, R, down, left, D
  EXPECT_EQ(rowBytes(s, 0, 1).substr(0, 5), "H  R ");
  EXPECT_EQ(rowBytes(s, 0, 2).substr(0, 5), "   D ");
  writeText(s, "\x0c");
  EXPECT_EQ(rowBytes(s, 0, 1), std::string(80, ' '));
}

TEST(TextScreen, LongTextWrapsInsideTheTextAreaAndIsClippedOnRows24And25) {
  TextScreen s;
  setTextMode(s);
  locate(s, 23, 1);
  writeText(s, std::string(170, 'x'));
  EXPECT_EQ(rowBytes(s, 0, 23), std::string(80, 'x'));
  EXPECT_EQ(rowBytes(s, 0, 24), std::string(80, 'x'));
  EXPECT_EQ(rowBytes(s, 0, 25), std::string(80, ' '));
}

TEST(TextScreen, TabToColumnAndColoursAndPages) {
  TextScreen s;
  setTextMode(s);
  setColours(s, 31, 2);
  setPages(s, 2, 0);
  locate(s, 25, 1);
  writeText(s, " Searching...");
  tabToColumn(s, 80);
  writeText(s, " ");
  EXPECT_EQ(cellAt(s, 2, 25, 80).bg, 2);
  EXPECT_EQ(cellAt(s, 2, 25, 2).fg, 31);
  EXPECT_EQ(rowBytes(s, 0, 25), std::string(80, ' '));
  EXPECT_EQ(rowBytes(s, 2, 25).substr(0, 13), " Searching...");
}

TEST(Cp437, BoxCharactersBecomeTheirUnicodeForms) {
  EXPECT_EQ(cp437ToUtf8(std::string("\xc9\xcd\xbb\xba\xc8\xbc\xb5\xc6\xc7\xb6\xc4")), "╔═╗║╚╝╡╞╟╢─");
  EXPECT_EQ(cp437ToUtf8(uint8_t{24}), "↑");
  EXPECT_EQ(cp437ToUtf8(uint8_t{4}), "♦");
  EXPECT_EQ(utf8ToCp437("║ Pg"), "\xba Pg");
}

}  // namespace
}  // namespace ms
