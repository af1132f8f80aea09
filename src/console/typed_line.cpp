// The one-field line editor of the keyboard input: echo, Backspace, Esc, Enter; other
// named keys play no part.
#include <algorithm>
#include <optional>

#include "console/console.h"
#include "platform/cp437.h"

namespace ms {
namespace {

constexpr size_t kLongestInput = 255;  // the longest line the keyboard input takes
constexpr int kLastWrappingRow = 24;   // text wraps inside the text area only

struct Field {
  int row;
  int column;
  size_t capacity;
};

// The typed text starts at the cursor and may run on as far as the model lets text
// run: wrapping down to row 24, and to column 80 when it starts on row 25.
Field fieldAtCursor(const TextScreen& s) {
  Field f{s.row, s.column, 0};
  if (f.column > kScreenColumns) {  // the prompt filled its row
    if (f.row >= kLastWrappingRow) return f;
    ++f.row;
    f.column = 1;
  }
  int lastRow = std::max(f.row, kLastWrappingRow);
  size_t cells = static_cast<size_t>((lastRow - f.row) * kScreenColumns + kScreenColumns - f.column + 1);
  f.capacity = std::min(cells, kLongestInput);
  return f;
}

// The cursor onto typed character i (on the last one when the field is full).
void moveTo(TextScreen& s, const Field& f, size_t i) {
  if (f.capacity > 0) i = std::min(i, f.capacity - 1);
  int offset = f.column - 1 + static_cast<int>(i);
  locate(s, f.row + offset / kScreenColumns, offset % kScreenColumns + 1);
}

void wipe(TextScreen& s, const Field& f, size_t from, size_t count) {
  moveTo(s, f, from);
  writeBlanks(s, static_cast<int>(count));
  moveTo(s, f, from);
}

// The code page 437 cell of a typed character; none for control codes and for
// characters the code page lacks.
std::optional<char> cellOf(const Key& key) {
  if (!key.isCharacter()) return std::nullopt;
  int code = unicodeToCp437(key.character());
  if (code < 32 || code == 127) return std::nullopt;
  return static_cast<char>(code);
}

std::string editField(Console& c, const Field& f) {
  std::string text;
  for (;;) {
    const Key key = waitKey(c);
    if (key == Key::named(NamedKey::enter)) return text;
    if (key == Key::named(NamedKey::backspace)) {
      if (text.empty()) continue;
      text.pop_back();
      wipe(c.screen, f, text.size(), 1);
    } else if (key == Key::named(NamedKey::esc)) {
      wipe(c.screen, f, 0, text.size());
      text.clear();
    } else if (std::optional<char> cell = cellOf(key)) {
      if (text.size() >= f.capacity) {
        beep(c);
        continue;
      }
      moveTo(c.screen, f, text.size());
      writeText(c.screen, std::string_view(&*cell, 1));
      text += *cell;
      moveTo(c.screen, f, text.size());
    }
  }
}

std::string withoutBlanks(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool hasUnquotedComma(const std::string& text) {
  bool quoted = false;
  for (char ch : text) {
    if (ch == '"') quoted = !quoted;
    else if (ch == ',' && !quoted) return true;
  }
  return false;
}

// A text typed in double quotes is taken without them: that is how a comma gets in.
std::string withoutEnclosingQuotes(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

}  // namespace

std::string readTypedLine(Console& c, std::string_view prompt) {
  TextScreen& s = c.screen;
  const int row = s.row;
  const int column = std::min(s.column, kScreenColumns);
  for (;;) {
    locate(s, row, column);
    writeText(s, prompt);
    Field field = fieldAtCursor(s);
    std::string text = editField(c, field);
    std::string answer = withoutBlanks(text);
    if (!hasUnquotedComma(answer)) return withoutEnclosingQuotes(answer);
    int lastRow = row;
    if (!text.empty()) {
      moveTo(s, field, text.size() - 1);
      lastRow = s.row;
    }
    wipe(s, field, 0, text.size());
    locate(s, lastRow + 1, 1);
    writeText(s, "Redo from start");
  }
}

}  // namespace ms
