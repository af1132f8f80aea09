#include "console/text_screen.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/cp437.h"
#include "platform/unicode_text.h"

namespace ms {
namespace {

// The rows a writer's cursor and text may reach: the text area's or row 25's. Control
// bytes and wrapping keep within them.
struct Rows {
  int first;
  int last;
};
constexpr Rows kTextArea{1, kTextAreaRows};
constexpr Rows kBottom{kBottomRow, kBottomRow};

PageCells& active(TextScreen& s) { return s.pages[s.activePage]; }

void blankRows(TextScreen& s, int firstRow, int lastRow) {
  Cell blank{' ', static_cast<uint8_t>(s.fg), static_cast<uint8_t>(s.bg)};
  for (int r = firstRow; r <= lastRow; ++r) active(s)[r - 1].fill(blank);
}

// A writer starts inside its rows: text for the text area written while the cursor
// stands on row 25 goes on row 24.
template <Rows rows>
void enter(TextScreen& s) {
  if (s.row < rows.first || s.row > rows.last) [[unlikely]]
    s.row = std::clamp(s.row, rows.first, rows.last);
}

// A line end: column 1 of the next row. Nothing scrolls; the last row stays the last.
template <Rows rows>
void newRow(TextScreen& s) {
  s.row = std::min(s.row + 1, rows.last);
  s.column = 1;
}

template <Rows rows>
void putGlyph(TextScreen& s, uint8_t ch, char32_t glyph = 0) {
  if (s.column > kScreenColumns) {
    // Text running off the end of a row continues on the next one inside the text
    // area; off the end of its last row (24, or 25 for row 25's own text) it is
    // dropped, so a long line can never push the screen or overwrite the information
    // line.
    if (s.row >= rows.last) return;
    newRow<rows>(s);
  }
  active(s)[s.row - 1][s.column - 1] = Cell{ch, static_cast<uint8_t>(s.fg), static_cast<uint8_t>(s.bg), glyph};
  ++s.column;
}

// One byte as writeText takes it: a control character acts, any other is a glyph.
template <Rows rows>
void writeByte(TextScreen& s, unsigned char ch) {
  switch (ch) {
    case 7:
      ++s.pendingBeeps;
      break;
    case 9: {
      int stop = ((std::min(s.column, kScreenColumns) - 1) / 8 + 1) * 8 + 1;
      while (s.column < stop && s.column <= kScreenColumns) putGlyph<rows>(s, ' ');
      break;
    }
    case 10:
    case 13:
      newRow<rows>(s);
      break;
    case 11:
      s.row = rows.first;
      s.column = 1;
      break;
    case 12:
      blankRows(s, rows.first, rows.last);
      s.row = rows.first;
      s.column = 1;
      break;
    case 28:
      if (s.column < kScreenColumns) ++s.column;
      break;
    case 29:
      if (s.column > 1) --s.column;
      break;
    case 30:
      if (s.row > rows.first) --s.row;
      break;
    case 31:
      if (s.row < rows.last) ++s.row;
      break;
    default:
      putGlyph<rows>(s, ch);
  }
}

// The first byte from `at` on that is below 32 (every byte that acts is), or the end.
size_t nextControlByte(std::string_view text, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
#if defined(__SSE2__)
  const __m128i highest = _mm_set1_epi8(31);
  for (; at + 16 <= n; at += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    const int below = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, highest), v));
    if (below) return at + size_t(__builtin_ctz(unsigned(below)));
  }
#endif
  while (at < n && p[at] >= 32) ++at;
  return at;
}

// What writeCharacters puts in a cell for a character of 0x80 or above, or for none
// (0). One whose code page 437 code lies below 0x80 (☺ is 1) keeps its own glyph,
// since some of those codes are bytes the console acts on; ■ itself is 0xFE.
constexpr uint8_t kReplacementGlyph = 0xFE;
template <Rows rows>
void putCharacter(TextScreen& s, char32_t c) {
  const int code = unicodeToCp437(c);
  if (code >= 0x80) putGlyph<rows>(s, uint8_t(code));
  else if (drawnInOneColumn(c)) putGlyph<rows>(s, kReplacementGlyph, c);
  else putGlyph<rows>(s, kReplacementGlyph);
}

template <Rows rows>
void writeBytes(TextScreen& s, std::string_view text, bool lineEnd) {
  enter<rows>(s);
  for (size_t i = 0; i < text.size();) {
    // Past the end of the last row glyphs are dropped: passed over at once up to the
    // next byte that acts, so a long line costs no time a byte there.
    if (s.column > kScreenColumns && s.row >= rows.last) [[unlikely]] {
      i = nextControlByte(text, i);
      if (i == text.size()) break;
    }
    writeByte<rows>(s, static_cast<unsigned char>(text[i++]));
  }
  if (lineEnd) newRow<rows>(s);
  ++s.generation;
}

template <Rows rows>
void writeCharactersIn(TextScreen& s, std::u32string_view text, bool lineEnd) {
  enter<rows>(s);
  for (const char32_t c : text) {
    if (c > 0 && c < 0x80) writeByte<rows>(s, uint8_t(c));
    else putCharacter<rows>(s, c);
  }
  if (lineEnd) newRow<rows>(s);
  ++s.generation;
}

template <Rows rows>
void tabIn(TextScreen& s, int column) {
  enter<rows>(s);
  column = std::clamp(column, 1, kScreenColumns);
  if (s.column > column) newRow<rows>(s);
  while (s.column < column) putGlyph<rows>(s, ' ');
  ++s.generation;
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
  blankRows(s, kTextArea.first, kTextArea.last);
  s.row = 1;
  s.column = 1;
  ++s.generation;
}

void locate(TextScreen& s, int row, int column) {
  if (row > 0) s.row = std::clamp(row, kTextArea.first, kTextArea.last);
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

void writeText(TextScreen& s, std::string_view text, bool lineEnd) { writeBytes<kTextArea>(s, text, lineEnd); }

void writeCharacters(TextScreen& s, std::u32string_view text, bool lineEnd) {
  writeCharactersIn<kTextArea>(s, text, lineEnd);
}

void tabToColumn(TextScreen& s, int column) { tabIn<kTextArea>(s, column); }

void writeBlanks(TextScreen& s, int count) {
  enter<kTextArea>(s);
  for (int i = 0; i < count; ++i) putGlyph<kTextArea>(s, ' ');
  ++s.generation;
}

BottomRowPen::BottomRowPen(TextScreen& s, const BottomRowKey&) : s_(s) {}

void BottomRowPen::locate(int column) {
  s_.row = kBottomRow;
  if (column > 0) s_.column = std::clamp(column, 1, kScreenColumns);
  ++s_.generation;
}

void BottomRowPen::writeText(std::string_view text) { writeBytes<kBottom>(s_, text, false); }

void BottomRowPen::writeCharacters(std::u32string_view text) { writeCharactersIn<kBottom>(s_, text, false); }

void BottomRowPen::tabToColumn(int column) { tabIn<kBottom>(s_, column); }

void BottomRowPen::padToRowEnd() {
  tabToColumn(kScreenColumns);
  writeText(" ");
}

const Cell& cellAt(const TextScreen& s, int page, int row, int column) {
  return s.pages[page][row - 1][column - 1];
}

std::string rowBytes(const TextScreen& s, int page, int row) {
  std::string out(kScreenColumns, ' ');
  for (int c = 0; c < kScreenColumns; ++c) out[c] = static_cast<char>(s.pages[page][row - 1][c].ch);
  return out;
}

namespace {

// Columns 1 to `columns` of a row as a UTF-8 terminal shows them.
std::string cellsText(const TextScreen& s, int page, int row, int columns) {
  std::string out;
  for (int c = 0; c < columns; ++c) {
    const Cell& cell = s.pages[page][row - 1][c];
    appendUtf8(out, cell.glyph ? cell.glyph : cp437ToUnicode(cell.ch));
  }
  return out;
}

}  // namespace

std::string rowText(const TextScreen& s, int page, int row) { return cellsText(s, page, row, kScreenColumns); }

std::string visibleText(const TextScreen& s) {
  std::string out;
  for (int r = 1; r <= kScreenRows; ++r) {
    const auto& cells = s.pages[s.visiblePage][r - 1];
    int columns = kScreenColumns;
    while (columns > 0 && cells[columns - 1].ch == ' ' && cells[columns - 1].glyph == 0) --columns;
    out += cellsText(s, s.visiblePage, r, columns);
    if (r < kScreenRows) out += '\n';
  }
  return out;
}

}  // namespace ms
