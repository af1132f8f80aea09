#include "console/text_screen.h"

#include <gtest/gtest.h>

#include <tuple>

#include "platform/cp437.h"
#include "platform/unicode_text.h"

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
  // The glyphs dropped there are passed over, the bytes that act among them still act:
  // a beep, a row up that brings row 24 back, and a CR that brings the rest to row 25.
  std::string text(3 << 20, 'y');
  text[1 << 20] = '\a';
  text[(2 << 20) + 5] = '\x1e';
  text.replace(text.size() - 100, 4, "\rEND");
  writeText(s, text);
  EXPECT_EQ(s.pendingBeeps, 1);
  EXPECT_EQ(rowBytes(s, 0, 23), std::string(80, 'x'));
  EXPECT_EQ(rowBytes(s, 0, 24), std::string(80, 'y'));
  EXPECT_EQ(rowBytes(s, 0, 25), "END" + std::string(77, 'y'));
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

// One cell a character: its code page 437 glyph when the page has one above ASCII,
// itself when a terminal draws it in one column, else the replacement glyph.
TEST(WriteCharacters, EachCharacterIsOneCell) {
  struct Case {
    char32_t character;
    uint8_t ch;
    char32_t glyph;
  };
  const Case cases[] = {
      {U'A', 'A', 0},
      {U'\u00e9', 0x82, 0},        // é
      {U'\u03a9', 0xEA, 0},        // Ω: code page 437 has it
      {U'\u25a0', 0xFE, 0},        // ■ is the replacement glyph itself
      {U'\u2014', 0xFE, U'\u2014'},  // —
      {U'\u2713', 0xFE, U'\u2713'},  // ✓
      {U'\u0416', 0xFE, U'\u0416'},  // Ж
      {U'\u263a', 0xFE, U'\u263a'},  // ☺: code 1 is a byte below 0x80
      {U'\u4e2d', 0xFE, 0},        // wide
      {U'\U0001f600', 0xFE, 0},    // emoji, wide
      {U'\u0301', 0xFE, 0},        // combining acute
      {U'\u0378', 0xFE, 0},        // unassigned
      {U'\u0085', 0xFE, 0},        // C1 control
      {U'\u200b', 0xFE, 0},        // zero width space, a format character
      {U'\U000f0000', 0xFE, 0},    // private use
      {0, 0xFE, 0},                // no character
  };
  for (const Case& c : cases) {
    TextScreen s;
    setTextMode(s);
    setColours(s, 14, 1);
    locate(s, 2, 5);
    writeCharacters(s, std::u32string(1, c.character) + U"x");
    const auto code = uint32_t(c.character);
    EXPECT_EQ(cellAt(s, 0, 2, 5), (Cell{c.ch, 14, 1, c.glyph})) << std::hex << code;
    EXPECT_EQ(cellAt(s, 0, 2, 6).ch, 'x') << std::hex << code;
  }
}

TEST(WriteCharacters, AsciiActsAsWriteTextAndRowsShowTheGlyphs) {
  TextScreen bytes, characters;
  setTextMode(bytes);
  setTextMode(characters);
  writeText(bytes, "a\tb\rc\x1b[31m\x07\x1c\x1d" "d");
  writeCharacters(characters, U"a\tb\rc\x1b[31m\x07\x1c\x1d" "d");
  EXPECT_EQ(characters.pages, bytes.pages);
  EXPECT_EQ(std::tie(characters.row, characters.column, characters.pendingBeeps),
            std::tie(bytes.row, bytes.column, bytes.pendingBeeps));

  locate(characters, 5, 1);
  writeCharacters(characters, U"\u2014 \u2713 \u03a9 \u0416\u0443\u043a \u4e2d\u00e9");
  EXPECT_EQ(rowText(characters, 0, 5).substr(0, 24), "— ✓ Ω Жук ■é ");
  EXPECT_EQ(rowBytes(characters, 0, 5).substr(0, 12), "\xfe \xfe \xea \xfe\xfe\xfe \xfe\x82");
  EXPECT_EQ(visibleText(characters).substr(0, 10), "a       b\n");
  EXPECT_NE(visibleText(characters).find("\n— ✓ Ω Жук ■é\n"), std::string::npos);
}

// The promise that nothing reaches the terminal as a control sequence: whatever the
// characters, a glyph is one a terminal draws in one column, never a control.
TEST(WriteCharacters, NoCharacterLeavesAControlOrAWideGlyph) {
  TextScreen s;
  setTextMode(s);
  for (char32_t c = 0x80; c <= 0x10FFFF + 1; ++c) {
    locate(s, 3, 1);
    writeCharacters(s, std::u32string_view(&c, 1));
    const Cell& cell = cellAt(s, 0, 3, 1);
    ASSERT_EQ(s.column, 2) << std::hex << uint32_t(c);
    if (cell.glyph == 0) continue;
    ASSERT_EQ(cell.glyph, c);
    ASSERT_EQ(cell.ch, 0xFE);
    ASSERT_TRUE(c >= 0xA0 && drawnInOneColumn(c)) << std::hex << uint32_t(c);
  }
}

TEST(Cp437, BoxCharactersBecomeTheirUnicodeForms) {
  EXPECT_EQ(cp437ToUtf8(std::string("\xc9\xcd\xbb\xba\xc8\xbc\xb5\xc6\xc7\xb6\xc4")), "╔═╗║╚╝╡╞╟╢─");
  EXPECT_EQ(cp437ToUtf8(uint8_t{24}), "↑");
  EXPECT_EQ(cp437ToUtf8(uint8_t{4}), "♦");
  EXPECT_EQ(utf8ToCp437("║ Pg"), "\xba Pg");
}

// Printable ASCII goes through in runs: a code just outside it (NUL, 0x1F, DEL, 0x80,
// 0xFF) anywhere in a line longer than a run is still its glyph.
TEST(Cp437, EveryCodeAnywhereInALineIsItsGlyph) {
  const std::string printable = "The quick brown fox jumps over the lazy dog ~ 0123456789";
  for (const char code : {'\0', '\x1F', ' ', '~', '\x7F', '\x80', '\xFF'})
    for (size_t at = 0; at < printable.size(); ++at) {
      std::string line = printable;
      line[at] = code;
      std::string expected;
      for (const char c : line) appendUtf8(expected, cp437ToUnicode(uint8_t(c)));
      ASSERT_EQ(cp437ToUtf8(line), expected) << int(uint8_t(code)) << " at " << at;
    }
}

}  // namespace
}  // namespace ms
