/*
 * Builds the rows of the menu box as strings of one byte a cell, and puts rows, headings and names
 * on the console's screen. Drawing sets the colours first, then the cursor, then writes; both stay
 * as left, which lets a heading run on from its fixed text into the name. The field readers lend a
 * box row to a line editor and afterwards repair what it overwrote around that row. Two filters
 * make host names fit to show, one giving bytes, the other characters.
 */
#include "menus/menu_box.h"

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace ms {

std::string boxBlankLine() { return boxLine({}); }

std::string boxLine(std::string_view inner) {
  std::string line = " ";
  line += box::vertical;
  // Cutting before padding makes this exactly 74 bytes, so with borders and outer blanks the row
  // is 78 long and fills columns 2 to 79.
  std::string padded(inner.substr(0, kBoxInnerWidth));
  padded.resize(kBoxInnerWidth, ' ');
  line += padded;
  line += box::vertical;
  line += ' ';
  return line;
}

std::string boxBottomLine() {
  std::string line = " ";
  line += box::bottomLeft;
  line += std::string(kBoxInnerWidth, box::horizontal);
  line += box::bottomRight;
  line += ' ';
  return line;
}

void writeAt(Ui& ui, int row, int column, std::string_view text, int fg, int bg) {
  TextScreen& s = ui.console.screen;
  setColours(s, fg, bg);
  locate(s, row, column);
  writeText(s, text);
}

void drawBoxRow(Ui& ui, int row, std::string_view inner) {
  writeAt(ui, row, 2, boxLine(inner), ui.palette.boxText, ui.palette.boxBackground);
}

int headingColumn(int fixedLength, int nameLength) {
  int sum = fixedLength + nameLength;
  int half = sum / 2;
  // For 10 + 5 characters the half is 7.5: 7 is odd, so 8 is taken and the column is 32. For 13 it
  // is 6.5, 6 stays, and the column is 34.
  if (sum % 2 != 0 && half % 2 != 0) ++half;  // x.5 goes to the even neighbour
  return 40 - half;
}

void drawHeading(Ui& ui, std::string_view fixedText, std::string_view name) {
  int fixed = static_cast<int>(fixedText.size());
  std::u32string shown = shownCharacters(name);
  // The longest name whose heading still starts at column 4 or later and ends by 77.
  size_t fits = shown.size();
  // With 20 fixed and 60 name characters the heading would start at column 0. At 53 the total is
  // 73, which starts at 4 and ends at 76, so the name keeps 53 cells, dots included. The search
  // stops at 3 even if that is still too wide.
  while (fits > 3 && (headingColumn(fixed, int(fits)) < 4 ||
                      headingColumn(fixed, int(fits)) + fixed + int(fits) - 1 > 77))
    --fits;
  shown = keepEnd(shown, fits);
  int column = headingColumn(fixed, int(shown.size()));
  // The blank row wipes an earlier, longer heading, so it has to come before the text.
  drawBoxRow(ui, 8, {});
  writeAt(ui, 8, column, fixedText, ui.palette.boxText, ui.palette.boxBackground);
  setColours(ui, ui.palette.highlight, ui.palette.boxBackground);
  writeCharacters(ui.console.screen, shown);
}

namespace {

// `read` at the cursor, and what it left outside the box row put back.
template <class Read>
std::string readInBox(Ui& ui, const Read& read) {
  TextScreen& s = ui.console.screen;
  PageCells& page = s.pages[s.activePage];
  // Taken before the read, because the editor may leave the cursor on another row.
  const int row = s.row;
  PageCells before = page;
  std::string text = read();
  page[row - 1][0] = before[row - 1][0];
  page[row - 1][kScreenColumns - 1] = before[row - 1][kScreenColumns - 1];
  for (int r = row + 1; r <= kScreenRows; ++r) page[r - 1] = before[r - 1];
  // The cells above were put back directly in the page, so the change is counted by hand.
  ++s.generation;
  return text;
}

}  // namespace

std::string readFieldInBox(Ui& ui, std::string_view prompt) {
  return readInBox(ui, [&] { return readTypedLine(ui.console, prompt); });
}

std::string readTextInBox(Ui& ui, std::string_view prompt) {
  return readInBox(ui, [&] { return readTypedText(ui.console, prompt); });
}

namespace {

template <class Text>
Text keptEnd(typename Text::const_pointer dots, std::basic_string_view<typename Text::value_type> text, size_t width) {
  if (text.size() <= width) return Text(text);
  // Three cells or fewer have no room for the dots and a character, so the bare end is kept.
  if (width <= 3) return Text(text.substr(text.size() - width));
  // A text of 14 at width 10 becomes the dots and its last 7 characters.
  return dots + Text(text.substr(text.size() - (width - 3)));
}

}  // namespace

std::string keepEnd(std::string_view text, size_t width) { return keptEnd<std::string>("...", text, width); }
std::u32string keepEnd(std::u32string_view text, size_t width) { return keptEnd<std::u32string>(U"...", text, width); }

std::string shownName(std::string_view name) {
  // The mark of a name taken as it stands (literalFileName) is no character of it.
  std::string unmarked(name);
  std::erase(unmarked, '\0');
  return utf8ToCp437(unmarked);
}

std::u32string shownCharacters(std::string_view name) {
  std::u32string out;
  // nextUtf8Character moves `at` on, so the loop has no step of its own.
  for (size_t at = 0; at < name.size();) {
    const std::optional<char32_t> c = nextUtf8Character(name, at);
    if (c == U'\0') continue;  // the mark of a name taken as it stands
    const bool control = !c || *c < 0x20 || *c == 0x7F || (*c >= 0x80 && *c < 0xA0);
    out += control ? U'?' : *c;
  }
  return out;
}

void writeCharactersAt(Ui& ui, int row, int column, std::u32string_view text, int fg, int bg) {
  TextScreen& s = ui.console.screen;
  setColours(s, fg, bg);
  locate(s, row, column);
  writeCharacters(s, text);
}

}  // namespace ms
