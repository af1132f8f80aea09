#include "console/text_screen.h"

#include <gtest/gtest.h>

#include <tuple>

#include "platform/cp437.h"
#include "platform/unicode_text.h"

namespace ms {

// The tests stand in for row 25's owner (viewer/bottom_row.cpp), which alone holds
// its key.
struct BottomRowKey {};

namespace {

BottomRowPen bottomRowPen(TextScreen& s) { return BottomRowPen(s, BottomRowKey{}); }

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
  // a beep, a row up that brings row 24 back, and a CR that brings the rest to column 1
  // of row 24, the last row of the text area.
  std::string text(3 << 20, 'y');
  text[1 << 20] = '\a';
  text[(2 << 20) + 5] = '\x1e';
  text.replace(text.size() - 100, 4, "\rEND");
  writeText(s, text);
  EXPECT_EQ(s.pendingBeeps, 1);
  EXPECT_EQ(rowBytes(s, 0, 23), std::string(80, 'x'));
  EXPECT_EQ(rowBytes(s, 0, 24), "END" + std::string(77, 'y'));
  EXPECT_EQ(rowBytes(s, 0, 25), std::string(80, ' '));
}

TEST(TextScreen, TabToColumnAndColoursAndPages) {
  TextScreen s;
  setTextMode(s);
  setColours(s, 31, 2);
  setPages(s, 2, 0);
  BottomRowPen pen = bottomRowPen(s);
  pen.locate(1);
  pen.writeText(" Searching...");
  pen.tabToColumn(80);
  pen.writeText(" ");
  EXPECT_EQ(cellAt(s, 2, 25, 80).bg, 2);
  EXPECT_EQ(cellAt(s, 2, 25, 2).fg, 31);
  EXPECT_EQ(rowBytes(s, 0, 25), std::string(80, ' '));
  EXPECT_EQ(rowBytes(s, 2, 25).substr(0, 13), " Searching...");
}

// Row 25 is the bottom row's alone: no byte the text area acts on, written anywhere
// in the text area, moves the cursor there or writes on it, and no byte written on
// row 25 reaches the text area.
TEST(TextScreen, ControlBytesKeepTheTextAreaAndRow25Apart) {
  const std::string bytes[] = {"\n", "\r", "\x1f", "\x0c", "\n\n", "\x1f\x1f", "\r\n", "\t\t\t\t\t\t\t\t\t\t\t",
                               std::string(90, 'x'), "\x0b", "\x1e"};
  for (const std::string& b : bytes) {
    for (int row : {23, 24}) {
      for (const bool characters : {false, true}) {
        SCOPED_TRACE(testing::PrintToString(b) + " on row " + std::to_string(row) + (characters ? " as characters" : ""));
        TextScreen s;
        setTextMode(s);
        setColours(s, 14, 3);
        bottomRowPen(s).writeText(std::string(80, '='));
        const auto bottom = s.pages[0][kBottomRow - 1];
        setColours(s, 7, 1);
        locate(s, row, 70);
        const std::string text = b + "XY";
        if (characters) writeCharacters(s, std::u32string(text.begin(), text.end()));
        else writeText(s, text, true);
        EXPECT_EQ(s.pages[0][kBottomRow - 1], bottom);
        EXPECT_LE(s.row, kTextAreaRows);
        // A line end at row 24 goes to its column 1; text after it is written there.
        if (row == 24 && (b == "\n" || b == "\r")) {
          EXPECT_EQ(rowBytes(s, 0, 24).substr(0, 3), "XY ");
        }
      }
    }
  }
  // Byte 12 blanks the text area, not row 25.
  TextScreen s;
  setTextMode(s);
  bottomRowPen(s).writeText(" Searching...");
  locate(s, 5, 1);
  writeText(s, "abc\x0c" "d");
  EXPECT_EQ(rowBytes(s, 0, 5), std::string(80, ' '));
  EXPECT_EQ(rowBytes(s, 0, 1).substr(0, 2), "d ");
  EXPECT_EQ(rowBytes(s, 0, 25).substr(0, 13), " Searching...");
  // Text begun with the cursor left on row 25 goes on row 24.
  writeText(s, "e");
  bottomRowPen(s).locate(20);
  writeText(s, "f");
  EXPECT_EQ(rowBytes(s, 0, 24).substr(19, 2), "f ");
  EXPECT_EQ(rowBytes(s, 0, 25).substr(0, 13), " Searching...");
  EXPECT_EQ(rowBytes(s, 0, 25).substr(13), std::string(67, ' '));
  locate(s, 25, 3);
  EXPECT_EQ(s.row, 24);
}

TEST(BottomRowPen, WhatItWritesStaysOnRow25) {
  for (const std::string b : {"\x0b", "\x1e", "\x0c", "\n", "\r", "\x1f", "\x1e\x1e\x0b"}) {
    SCOPED_TRACE(testing::PrintToString(b));
    TextScreen s;
    setTextMode(s);
    for (int row = 1; row <= kTextAreaRows; ++row) {
      locate(s, row, 1);
      writeText(s, std::string(80, '-'));
    }
    const PageCells before = s.pages[0];
    BottomRowPen pen = bottomRowPen(s);
    pen.locate(10);
    pen.writeText("ab" + b + "XY");
    pen.writeCharacters(U"\x0b\x0c\x1eZ");
    pen.padToRowEnd();
    for (int row = 1; row <= kTextAreaRows; ++row) EXPECT_EQ(s.pages[0][row - 1], before[row - 1]) << row;
    EXPECT_EQ(s.row, kBottomRow);
    EXPECT_NE(rowBytes(s, 0, 25).find('Z'), std::string::npos);
  }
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

// Printable ASCII goes through in runs (of 8, 16, 32 or 64 bytes, the last run of a
// line ending where it does): a code just outside it (NUL, 0x1F, DEL, 0x80, 0xFF)
// anywhere in a line of any length up to a few runs is still its glyph, and so are two
// of them side by side. The test runs again with the vectors capped at 256 and 128 bits.
TEST(Cp437, EveryCodeAnywhereInALineIsItsGlyph) {
  std::string printable;
  for (int i = 0; i < 150; ++i) printable += char(0x20 + (i * 7) % 95);
  const auto glyphs = [](const std::string& line) {
    std::string expected;
    for (const char c : line) appendUtf8(expected, cp437ToUnicode(uint8_t(c)));
    return expected;
  };
  for (size_t length = 0; length <= printable.size(); ++length) {
    const std::string plain = printable.substr(0, length);
    ASSERT_EQ(cp437ToUtf8(plain), plain) << length;
    for (const char code : {'\0', '\x1F', ' ', '~', '\x7F', '\x80', '\xFF'})
      for (size_t at = 0; at < length; ++at) {
        std::string line = plain;
        line[at] = code;
        ASSERT_EQ(cp437ToUtf8(line), glyphs(line)) << int(uint8_t(code)) << " at " << at << " of " << length;
        if (at + 1 < length) line[at + 1] = '\xB3';
        ASSERT_EQ(cp437ToUtf8(line), glyphs(line)) << int(uint8_t(code)) << " and 0xB3 at " << at << " of " << length;
      }
  }
}

}  // namespace
}  // namespace ms
