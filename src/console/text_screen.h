#pragma once
// The model of the PC text screen: four pages of 80x25 cells, each a code-page-437
// byte with its colours, and for a character code page 437 lacks the character
// itself. Everything the program draws goes here; only a front end turns the visible
// page into terminal output, so no byte of a download file can ever reach the
// terminal as a control sequence.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ms {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;
// Rows 1 to 24 are the text area; row 25 is the bottom row, written only through a
// BottomRowPen, which its owner alone can make.
constexpr int kTextAreaRows = 24;
constexpr int kBottomRow = 25;
constexpr int kTextPages = 4;

struct Cell {
  uint8_t ch = ' ';
  uint8_t fg = 7;  // 0-15 colours, 16-31 the same blinking
  uint8_t bg = 0;  // 0-7
  // 0: the code page 437 glyph of ch. Otherwise a character drawn in one column that
  // code page 437 lacks (ch is then the replacement glyph, what a terminal without
  // it shows); never a control or format character, never a wide or combining one.
  char32_t glyph = 0;
  bool operator==(const Cell&) const = default;
};

using PageCells = std::array<std::array<Cell, kScreenColumns>, kScreenRows>;

struct TextScreen {
  std::array<PageCells, kTextPages> pages{};
  int activePage = 0;
  int visiblePage = 0;
  int row = 1;  // cursor, 1-based, on the active page
  int column = 1;
  bool cursorVisible = false;
  int cursorStart = 3;  // scan lines of the cursor shape
  int cursorEnd = 3;
  int fg = 7;
  int bg = 0;
  // Bumped by every change that can alter what the terminal shows, so a front end
  // renders only when something changed.
  uint64_t generation = 0;
  // Bells written as text (byte 7) wait here until the console sounds them.
  int pendingBeeps = 0;
};

// 80x25 text, page 0 active and visible, everything blank, cursor home.
void setTextMode(TextScreen& s);
void setPages(TextScreen& s, int activePage, int visiblePage);
// All 25 rows of the active page blank in the current colours, cursor home.
void clearScreen(TextScreen& s);
// Rows 1 to 24 of the active page blank; row 25 untouched; cursor home.
void clearTextArea(TextScreen& s);

// The text area's writing: it keeps to rows 1 to 24, so nothing written here reaches
// row 25, whatever the bytes. A row past 24 is row 24; text begun with the cursor on
// row 25 goes on row 24.
//
// 0 keeps that coordinate.
void locate(TextScreen& s, int row, int column);
void setCursorShape(TextScreen& s, bool visible, int start, int end);
void setColours(TextScreen& s, int fg, int bg);
// Writes at the cursor in the current colours. Bytes 7, 9, 10, 11, 12, 13 and 28-31
// act as the console's control characters, within the text area: 10 and 13 on row 24
// go to its column 1, 31 stops there, 12 blanks rows 1 to 24; every other byte is a
// glyph.
void writeText(TextScreen& s, std::string_view text, bool lineEnd = false);
// Writes characters as writeText writes bytes, one cell each: one below 0x80 acts as
// that byte; any other its code page 437 glyph, or itself when it has none and is
// drawn in one column, or else the replacement glyph (as kNoCharacter, 0, is).
void writeCharacters(TextScreen& s, std::u32string_view text, bool lineEnd = false);
// Blanks up to column n, on the next row when the cursor is already past it.
void tabToColumn(TextScreen& s, int column);
void writeBlanks(TextScreen& s, int count);

// The key to row 25: declared here, defined by that row's owner alone
// (viewer/bottom_row.cpp), so no one else can make a pen.
struct BottomRowKey;

// Row 25's writing: the same operations, kept to row 25 as the text area's are kept
// to rows 1 to 24 (a line end goes to column 1 of row 25, 11 too, 12 blanks row 25
// alone, 30 and 31 stay).
class BottomRowPen {
 public:
  BottomRowPen(TextScreen& s, const BottomRowKey& key);
  // Column 0 keeps the cursor's column.
  void locate(int column);
  void writeText(std::string_view text);
  void writeCharacters(std::u32string_view text);
  void tabToColumn(int column);
  // Blanks up to column 80 and one in column 80.
  void padToRowEnd();
  int column() const { return s_.column; }

 private:
  TextScreen& s_;
};

// Reading the model (tests and front ends).
const Cell& cellAt(const TextScreen& s, int page, int row, int column);
// The raw CP437 bytes of a row.
std::string rowBytes(const TextScreen& s, int page, int row);
// The row decoded to UTF-8, the characters of glyphs as themselves.
std::string rowText(const TextScreen& s, int page, int row);
// The visible page's rows, decoded, each without trailing blanks, joined by '\n'.
std::string visibleText(const TextScreen& s);

}  // namespace ms
