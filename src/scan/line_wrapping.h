#pragma once
// The repair and wrapping of the lines of a unit, the one rule that both the
// line-by-line path (unit_lines.cpp) and the walk in the block (unit_skim.cpp) place
// lines by. A line that starts with a line end gives an empty line first, a leading
// TAB becomes five blanks, and a line longer than 80 characters is cut into pieces.

#include <cstddef>
#include <cstring>
#include <string_view>

#include "scan/reader.h"

namespace ms::reading {

inline constexpr int kOverflowLine = kUnitTextLines + 1;  // 239
inline constexpr size_t kTabBlanks = 5;
inline constexpr size_t kWrap = size_t(kWrapColumn);

inline bool beginsWith(std::string_view line, std::string_view marker) {
  if (marker.empty()) return true;
  return line.size() >= marker.size() && line[0] == marker[0] &&
         std::memcmp(line.data(), marker.data(), marker.size()) == 0;
}

// The line end the text left of a line begins with, which becomes an empty line of its
// own: a LF, or a CR (with the LF after it) where CR ends lines; with LF line ends a
// CR is a character like any other. Its size, 0 for none.
inline size_t leadingLineEnd(std::string_view rest, bool unixLineEnds) {
  if (rest.empty()) return 0;
  if (rest[0] == '\n') return 1;
  if (rest[0] != '\r' || unixLineEnds) return 0;
  return rest.size() > 1 && rest[1] == '\n' ? 2 : 1;
}

// A leading TAB becomes five blanks.
inline bool leadingTab(std::string_view rest) { return !rest.empty() && rest[0] == '\t'; }

// A line as read is wrapped when longer than 80 characters (a rest after a cut already
// at 80: wrapLine).
inline bool wrapsLine(size_t size) { return size > kWrap; }

// Whether the repair must touch a line as read.
inline bool needsRepair(std::string_view line, bool unixLineEnds) {
  return leadingLineEnd(line, unixLineEnds) > 0 || leadingTab(line) || wrapsLine(line.size());
}

// How the wrapping of a line ended.
enum class Wrapped {
  placed,      // its last piece is slot line n
  endsUnit,    // a piece began with the end marker: slot line n holds it and the rest
  overflowed,  // n reached line 239; the text left begins at `at`
  stopped      // the placing gave up
};

// Wraps the text of a line from `at` on (more than 80 characters left) into slot lines
// n on. Each piece ends after the last blank of its first 80 characters, or at 80
// without one; a rest of 80 or more is cut again, a shorter one is the last piece. A
// piece that begins with the end marker ends the unit there, and the rest of the line
// stays with it, whole, so no text is lost. place(n, at, size, cutInWord) puts a piece
// on slot line n and says false to give the wrapping up; cutInWord tells a cut at 80
// for want of a blank.
//
// `measure` says how many bytes characters take: measure.bytes(text, at, k) those of
// the k characters from byte `at` on, measure.left(text, at) the characters from there
// to the end. Positions and sizes are bytes; one a character unless a measure says
// otherwise.
struct OneByteACharacter {
  size_t bytes(std::string_view, size_t, size_t k) const { return k; }
  size_t left(std::string_view text, size_t at) const { return text.size() - at; }
};

template <class Place, class Measure = OneByteACharacter>
Wrapped wrapLine(std::string_view text, size_t& at, std::string_view marker, int& n, Place&& place,
                 const Measure& measure = Measure{}) {
  for (;;) {
    const char* from = text.data() + at;
    const size_t width = measure.bytes(text, at, kWrap);
    const void* blank = memrchr(from, ' ', width);
    const size_t cut = blank ? size_t(static_cast<const char*>(blank) - from) + 1 : width;
    if (beginsWith(std::string_view(from, cut), marker))
      return place(n, at, text.size() - at, false) ? Wrapped::endsUnit : Wrapped::stopped;
    if (!place(n, at, cut, blank == nullptr)) return Wrapped::stopped;
    at += cut;
    if (++n == kOverflowLine) return Wrapped::overflowed;
    if (measure.left(text, at) < kWrap) return place(n, at, text.size() - at, false) ? Wrapped::placed : Wrapped::stopped;
  }
}

}  // namespace ms::reading
