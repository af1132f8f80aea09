#include "console/text_screen.h"

#include <algorithm>

#include "platform/cp437.h"

namespace ms {
namespace {

constexpr int kTextAreaRows = 24;

PageCells& active(TextScreen& s) { return s.pages[s.activePage]; }

void blankRows(TextScreen& s, int firstRow, int lastRow) {
  Cell blank{' ', static_cast<uint8_t>(s.fg), static_cast<uint8_t>(s.bg)};
  for (int r = firstRow; r <= lastRow; ++r) active(s)[r - 1].fill(blank);
}

// A line end: column 1 of the next row. Nothing scrolls; row 25 stays row 25.
void newRow(TextScreen& s) {
  s.row = std::min(s.row + 1, kScreenRows);
  s.column = 1;
}

void putGlyph(TextScreen& s, uint8_t ch) {
  if (s.column > kScreenColumns) {
    // Text running off the end of a row continues on the next one inside the text
    // area; off the end of rows 24 and 25 it is dropped, so a long line can never
    // push the screen or overwrite the information line.
    if (s.row >= kTextAreaRows) return;
    newRow(s);
  }
  active(s)[s.row - 1][s.column - 1] = Cell{ch, static_cast<uint8_t>(s.fg), static_cast<uint8_t>(s.bg)};
  ++s.column;
}

}  // namespace

void setTextMode(TextScreen& s) {
  s.fg = 7;
  s.bg = 0;
  for (auto& page : s.pages)
    for (auto& row : page) row.fill(Cell{});
  s.activePage = 0;
  s.visiblePage = 0;
  s.row = 1;
  s.column = 1;
  ++s.generation;
}

void setPages(TextScreen& s, int activePage, int visiblePage) {
  s.activePage = std::clamp(activePage, 0, kTextPages - 1);
  s.visiblePage = std::clamp(visiblePage, 0, kTextPages - 1);
  ++s.generation;
}

void clearScreen(TextScreen& s) {
  blankRows(s, 1, kScreenRows);
  s.row = 1;
  s.column = 1;
  ++s.generation;
}

void clearTextArea(TextScreen& s) {
  blankRows(s, 1, kTextAreaRows);
  s.row = 1;
  s.column = 1;
  ++s.generation;
}

void locate(TextScreen& s, int row, int column) {
  if (row > 0) s.row = std::clamp(row, 1, kScreenRows);
  if (column > 0) s.column = std::clamp(column, 1, kScreenColumns);
  ++s.generation;
}

void setCursorShape(TextScreen& s, bool visible, int start, int end) {
  s.cursorVisible = visible;
  s.cursorStart = start;
  s.cursorEnd = end;
  ++s.generation;
}

void setColours(TextScreen& s, int fg, int bg) {
  s.fg = std::clamp(fg, 0, 31);
  s.bg = std::clamp(bg, 0, 7);
}

void writeText(TextScreen& s, std::string_view text, bool lineEnd) {
  for (unsigned char ch : text) {
    switch (ch) {
      case 7:
        ++s.pendingBeeps;
        break;
      case 9: {
        int stop = ((std::min(s.column, kScreenColumns) - 1) / 8 + 1) * 8 + 1;
        while (s.column < stop && s.column <= kScreenColumns) putGlyph(s, ' ');
        break;
      }
      case 10:
      case 13:
        newRow(s);
        break;
      case 11:
        s.row = 1;
        s.column = 1;
        break;
      case 12:
        clearScreen(s);
        break;
      case 28:
        if (s.column < kScreenColumns) ++s.column;
        break;
      case 29:
        if (s.column > 1) --s.column;
        break;
      case 30:
        if (s.row > 1) --s.row;
        break;
      case 31:
        if (s.row < kScreenRows) ++s.row;
        break;
      default:
        putGlyph(s, ch);
    }
  }
  if (lineEnd) newRow(s);
  ++s.generation;
}

void tabToColumn(TextScreen& s, int column) {
  column = std::clamp(column, 1, kScreenColumns);
  if (s.column > column) newRow(s);
  while (s.column < column) putGlyph(s, ' ');
  ++s.generation;
}

void writeBlanks(TextScreen& s, int count) {
  for (int i = 0; i < count; ++i) putGlyph(s, ' ');
  ++s.generation;
}

const Cell& cellAt(const TextScreen& s, int page, int row, int column) {
  return s.pages[page][row - 1][column - 1];
}

std::string rowBytes(const TextScreen& s, int page, int row) {
  std::string out(kScreenColumns, ' ');
  for (int c = 0; c < kScreenColumns; ++c) out[c] = static_cast<char>(s.pages[page][row - 1][c].ch);
  return out;
}

std::string rowText(const TextScreen& s, int page, int row) { return cp437ToUtf8(rowBytes(s, page, row)); }

std::string visibleText(const TextScreen& s) {
  std::string out;
  for (int r = 1; r <= kScreenRows; ++r) {
    std::string bytes = rowBytes(s, s.visiblePage, r);
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    out += cp437ToUtf8(bytes);
    if (r < kScreenRows) out += '\n';
  }
  return out;
}

}  // namespace ms
