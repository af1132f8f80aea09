// The one-field line editor of the keyboard input: echo, Backspace, Esc, Enter; other
// named keys play no part.
#include <algorithm>
#include <optional>

#include "console/console.h"
#include "platform/cp437.h"
#include "platform/unicode_text.h"

namespace ms {
namespace {

constexpr size_t kLongestInput = 255;  // the longest line the keyboard input takes

struct Field {
  int row;
  int column;
  size_t capacity;
};

// The typed text starts at the cursor and may run on as far as the text area lets
// text run: wrapping down to row 24 and ending at its column 80.
Field fieldAtCursor(const TextScreen& s) {
  Field f{s.row, s.column, 0};
  if (f.column > kScreenColumns) {  // the prompt filled its row
    if (f.row >= kTextAreaRows) return f;
    ++f.row;
    f.column = 1;
  }
  size_t cells = static_cast<size_t>((kTextAreaRows - f.row) * kScreenColumns + kScreenColumns - f.column + 1);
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

// What the field keeps of the typed characters: their code page 437 cells, or the
// characters themselves.
enum class Kept { cells, characters };

// What a typed key adds to the field: none for control codes and, as cells, for
// characters the code page lacks; as characters, also one it lacks that is drawn in
// one column.
std::optional<char32_t> typedValue(const Key& key, Kept kept) {
  if (!key.isCharacter()) return std::nullopt;
  const char32_t c = key.character();
  const int code = unicodeToCp437(c);
  const bool hasCell = code >= 32 && code != 127;
  if (kept == Kept::cells) return hasCell ? std::optional<char32_t>(char32_t(code)) : std::nullopt;
  if (hasCell || drawnInOneColumn(c)) return c;
  return std::nullopt;
}

void echo(TextScreen& s, char32_t value, Kept kept) {
  if (kept == Kept::cells) {
    const char cell = static_cast<char>(value);
    writeText(s, std::string_view(&cell, 1));
  } else {
    writeCharacters(s, std::u32string_view(&value, 1));
  }
}

std::u32string editField(Console& c, const Field& f, Kept kept) {
  std::u32string text;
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
    } else if (std::optional<char32_t> value = typedValue(key, kept)) {
      if (text.size() >= f.capacity) {
        beep(c);
        continue;
      }
      moveTo(c.screen, f, text.size());
      echo(c.screen, *value, kept);
      text += *value;
      moveTo(c.screen, f, text.size());
    }
  }
}

std::u32string withoutBlanks(const std::u32string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::u32string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool hasUnquotedComma(const std::u32string& text) {
  bool quoted = false;
  for (char32_t ch : text) {
    if (ch == '"') quoted = !quoted;
    else if (ch == ',' && !quoted) return true;
  }
  return false;
}

// A text typed in double quotes is taken without them: that is how a comma gets in.
std::u32string withoutEnclosingQuotes(const std::u32string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

std::u32string readTyped(Console& c, std::string_view prompt, Kept kept) {
  TextScreen& s = c.screen;
  const int row = s.row;
  const int column = std::min(s.column, kScreenColumns);
  for (;;) {
    locate(s, row, column);
    writeText(s, prompt);
    Field field = fieldAtCursor(s);
    std::u32string text = editField(c, field, kept);
    std::u32string answer = withoutBlanks(text);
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

}  // namespace

std::string readTypedLine(Console& c, std::string_view prompt) {
  const std::u32string cells = readTyped(c, prompt, Kept::cells);
  return std::string(cells.begin(), cells.end());
}

std::string readTypedText(Console& c, std::string_view prompt) {
  std::string text;
  for (const char32_t ch : readTyped(c, prompt, Kept::characters)) appendUtf8(text, ch);
  return text;
}

}  // namespace ms
