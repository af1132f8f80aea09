#pragma once
// Two slots of message lines: the reader fills one while the screen shows the other.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scan/cell_alphabet.h"

namespace ms {

constexpr int kSlotLines = 240;
constexpr int kUnitTextLines = 238;  // a unit that reaches line 239 overflows

// One occurrence of a search word: 1-based line of the unit, 1-based column, length.
struct Hit {
  int line = 0;
  int column = 0;
  int length = 0;
  bool operator==(const Hit&) const = default;
};
// The hits of a unit in line order and, within a line, in column order. It grows as
// needed: a unit with thousands of hits is not cut.
using HitTable = std::vector<Hit>;

// A line of a unit left where it lies in the file's block: its text, which still holds
// the TAB that the line as stored begins with five blanks for when `tab`.
struct LineInPlace {
  std::string_view text;
  bool tab = false;
};

struct Slot {
  std::array<std::string, kSlotLines + 1> lines;  // [1] to [240]; [0] unused
  // Of a file read in UTF-8: what the cells of each line that can stand
  // for two characters stood for, in order (scan/text_decoding.h). A line without
  // such cells may keep stale ones, never read.
  std::array<std::u32string, kSlotLines + 1> originals;
  bool slotHasNames = false;
  // Lines 2 on as they lie in the block (inPlace), in place of `lines`: for hooks that
  // read a unit shown before the file is read on (readsLinesInPlace).
  bool linesInPlace = false;
  HitTable hits;
  std::array<LineInPlace, kSlotLines + 1> inPlace;
};

// Whether line i of the slot is empty, wherever it lies.
inline bool lineIsEmpty(const Slot& slot, int i) {
  if (slot.linesInPlace && i >= 2) return slot.inPlace[size_t(i)].text.empty();
  return slot.lines[size_t(i)].empty();
}

struct MessageBuffer {
  std::array<Slot, 3> slots;  // [1] and [2]; [0] unused
  int fillSlot = 1;
  int fillLineCount = 0;    // last line stored in the fill slot
  int searchLineCount = 0;  // leading lines of the fill slot the search covers
  // What the cells of the file being read stand for; set when the file is opened.
  std::shared_ptr<const CellAlphabet> alphabet = cp437Alphabet();
};

inline int displaySlot(const MessageBuffer& b) { return 3 - b.fillSlot; }
inline Slot& fill(MessageBuffer& b) { return b.slots[b.fillSlot]; }
inline Slot& display(MessageBuffer& b) { return b.slots[displaySlot(b)]; }

// The lines of `slot` a shown message has: its first `lineCount`, less the empty lines
// at its end in NoEcho mode (line 1 always stays).
inline int shownLineCount(const Slot& slot, int lineCount, bool noEcho) {
  if (noEcho)
    while (lineCount > 1 && lineIsEmpty(slot, lineCount)) --lineCount;
  return lineCount;
}

}  // namespace ms
