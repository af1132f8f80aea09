#pragma once
// What is written on row 25, as a value: the information line builds one, a question or
// a notice builds one, and the owner of the row (bottom_row.h) writes it.

#include <optional>
#include <string>
#include <vector>

namespace ms {

struct TextColours {
  int fg = 0;  // 0-15, or 16-31 for the same colour blinking
  int bg = 0;  // 0-7
};

// A run of text from `column` in its colours.
struct RowSpan {
  int column = 1;  // 0: where the span before ended
  std::string text;
  TextColours colours;
  // Blanks in the same colours after the text up to column 80, and one in column 80,
  // so nothing of what stood on the row shows through.
  bool padToRowEnd = false;
  // Characters written after `text`, one cell each as writeCharacters writes them: a
  // name beyond code page 437.
  std::u32string characters{};
};

// Spans written in order. A span that starts at or after the end of the one before is
// reached with blanks in its own colours; one that starts before it (a mark laid over
// what is drawn) is written over the row as it stands. The first span is written over
// the row too: a content of one span is a mark.
struct RowContent {
  std::vector<RowSpan> spans;
  // The colours left set for what is drawn next; none leaves the last span's.
  std::optional<TextColours> coloursAfter;
};

}  // namespace ms
