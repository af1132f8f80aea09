// Units read where they lie: most units of a big file hold no search word and are
// never shown, so copying and searching them line by line is wasted. A unit is walked
// in the file's block (a block walk), which copies nothing and moves the file only
// once the unit is searched; its lines are placed as the wrapping would place them,
// but only as offsets into the block, and its bytes are searched as one span. Its
// lines are copied only when it is to be shown. Whatever the walk cannot vouch for (a cut inside a word, a block end, NUL or
// Ctrl-Z bytes, an overflow, a marker where a line is repaired) goes back to the
// line-by-line path, which reads the unit again from where it began.

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "scan/reader_steps.h"
#include "scan/unicode_words.h"
#include "scan/utf8_block_bits.h"

namespace ms::reading {
namespace {

// A unit that is shown whatever it holds, or that continues an overflowed one, takes
// the line-by-line path.
// In UTF-8 the marker is sought in the bytes: only a marker of plain ASCII is its
// own cells there.
bool mayBeSkimmed(const ReadingContext& ctx) {
  return ctx.unitReading == UnitReading::inBlock && ctx.settings.displayMode != DisplayMode::all &&
         ctx.buffer.fillLineCount == 1 && ctx.words.searchableAcrossLines && !ctx.reader.endMarker.empty() &&
         (!decodes(ctx.reader.encoding) || plainAscii(ctx.reader.endMarker));
}

#if defined(__SSE2__)
// The bytes of s[0, 16) that begin a character, summed: no popcount needed.
inline size_t characterStartsOf16(const char* s) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i starts = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(char(0xBF))), _mm_set1_epi8(1));
  const __m128i sums = _mm_sad_epu8(starts, _mm_setzero_si128());
  return size_t(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
}
#endif

// The characters of UTF-8 bytes: those that continue none.
size_t charactersOf(std::string_view utf8) { return utf8_blocks::characterCount(utf8.data(), utf8.size()); }

// Where the text of each slot line of the walk lies in the span searched, and
// whether the wrapping puts five blanks for its leading TAB (the first piece of a
// line that begins with one).
struct PlacedLines {
  std::array<uint32_t, kSlotLines + 2> start{};
  std::array<uint32_t, kSlotLines + 2> length{};
  std::array<bool, kSlotLines + 2> tab{};
  std::string expanded;  // scratch: a long line with its TAB as blanks

  // Piece [at, at + size) of a line at `lineAt` in the span, in the line's
  // coordinates after its TAB became blanks when `tab`.
  void piece(int n, uint32_t lineAt, size_t at, size_t size, bool lineHasTab) {
    const bool first = lineHasTab && at == 0;
    const size_t shift = lineHasTab && at > 0 ? kTabBlanks - 1 : 0;
    start[n] = uint32_t(lineAt + at - shift);
    length[n] = uint32_t(first ? size - (kTabBlanks - 1) : size);
    tab[n] = first;
  }

};

// Characters of UTF-8 for the wrapping: a piece's width is counted in them. Valid
// text of `total` characters; the wrapping asks from left to right.
struct Utf8Measure {
  size_t total;
  mutable size_t counted = 0, before = 0;  // the characters before byte `counted`

  explicit Utf8Measure(size_t characters) : total(characters) {}
  size_t bytes(std::string_view text, size_t at, size_t k) const {
    size_t i = at;
#if defined(__SSE2__)
    // Sixteen bytes at a time while the character sought lies beyond them.
    for (; i + 16 <= text.size(); i += 16) {
      const size_t starts = characterStartsOf16(text.data() + i);
      if (starts > k) break;
      k -= starts;
    }
#endif
    for (; i < text.size(); ++i)
      if ((uint8_t(text[i]) & 0xC0) != 0x80 && k-- == 0) break;
    return i - at;
  }
  size_t left(std::string_view text, size_t at) const {
    before += charactersOf(text.substr(counted, at - counted));
    counted = at;
    return total - before;
  }
};

// Whether a line that begins with a TAB begins with the marker once the TAB is five
// blanks.
bool expandedBeginsWith(std::string_view line, std::string_view marker) {
  const size_t blanks = std::min<size_t>(marker.size(), kTabBlanks);
  for (size_t i = 0; i < blanks; ++i)
    if (marker[i] != ' ') return false;
  return marker.size() <= size_t(kTabBlanks) || line.substr(1).starts_with(marker.substr(kTabBlanks));
}

enum class Placed { line, marker, giveUp };

struct Walk {
  PlacedLines& placed;
  const std::string& marker;
  bool wrapOn;
  bool unixLineEnds;
  bool utf8;  // lines are as wide as their characters, not their bytes

  // Places the line read, at `lineAt` in the span, as the wrapping places it, from
  // slot line n on; n ends at its last piece.
  Placed place(std::string_view line, uint32_t lineAt, int& n) {
    // A line end in front becomes an empty line: left to the line-by-line path.
    if (wrapOn && leadingLineEnd(line, unixLineEnds) > 0) return Placed::giveUp;
    const bool tab = wrapOn && leadingTab(line);
    const size_t size = line.size() + (tab ? kTabBlanks - 1 : 0);
    const size_t width = utf8 ? size - (line.size() - charactersOf(line)) : size;
    if (!wrapOn || !wrapsLine(width)) {
      placed.piece(n, lineAt, 0, size, tab);
      if (!tab) return beginsWith(line, marker) ? Placed::marker : Placed::line;
      // A marker line the repair changed is left to the line-by-line path.
      return expandedBeginsWith(line, marker) ? Placed::giveUp : Placed::line;
    }
    // A long line beyond ASCII is cut in characters.
    const bool inCharacters = width != size;
    if (inCharacters && !validUtf8Text(line)) return Placed::giveUp;
    std::string_view text = line;
    if (tab) {
      placed.expanded.assign(kTabBlanks, ' ');
      placed.expanded.append(line.substr(1));
      text = placed.expanded;
    }
    // A cut inside a word would change what the pieces hold: left to the line-by-line
    // path, as a line that reaches line 239 is.
    size_t at = 0;
    auto put = [&](int k, size_t from, size_t pieceSize, bool cutInWord) {
      if (cutInWord) return false;
      placed.piece(k, lineAt, from, pieceSize, tab);
      return true;
    };
    const Wrapped how = inCharacters ? wrapLine(text, at, marker, n, put, Utf8Measure(width))
                                     : wrapLine(text, at, marker, n, put);
    // The marker line is the line as read only when it begins the line: it then ends
    // the unit as a short one does.
    if (how == Wrapped::endsUnit) return at == 0 && !tab ? Placed::marker : Placed::giveUp;
    if (how != Wrapped::placed) return Placed::giveUp;
    return beginsWith(text.substr(at), marker) ? Placed::giveUp : Placed::line;
  }
};

// The hits found in the span as the slot's lines 2 on hold them. A hit that runs over
// a cut of the wrapping (a name whose blank the cut took) is in no line: the line-by-
// line path, which searches each piece, does not find it either.
// In UTF-8 the found columns are bytes, the hits' characters.
void placeHits(const std::vector<LineHit>& found, const PlacedLines& placed, const SearchWords& words,
               const CellAlphabet& alphabet, std::string_view span, HitTable& out) {
  const std::vector<int>& lengths = hitLengths(words, alphabet);
  const bool utf8 = decodes(alphabet.encoding);
  int k = 2;
  for (const LineHit& h : found) {
    while (h.column >= placed.start[k] + placed.length[k]) ++k;
    const int length = lengths[h.word];
    const size_t bytes = utf8 ? bytesOfChars(span.substr(h.column), size_t(length), alphabet.encoding) : size_t(length);
    if (h.column + bytes > placed.start[k] + placed.length[k]) continue;
    const std::string_view before = span.substr(placed.start[k], h.column - placed.start[k]);
    const int column = int(utf8 ? charactersOf(before) : before.size()) + 1 + (placed.tab[k] ? kTabBlanks - 1 : 0);
    out.push_back({k, column, length});
  }
}

// Lines 2 to `last` as the line-by-line path stores them.
void copyLines(ReadingContext& ctx, std::string_view span, const PlacedLines& placed, int last) {
  Slot& slot = fill(ctx.buffer);
  for (int k = 2; k <= last; ++k) {
    const std::string_view text = span.substr(placed.start[k], placed.length[k]);
    std::string& line = slot.lines[k];
    if (placed.tab[k]) {
      line.assign(kTabBlanks, ' ');
      line.append(text.substr(1));
    } else {
      line.assign(text);
    }
    if (decodes(ctx.reader.encoding)) decodeLine(line, ctx.reader.encoding, &slot.originals[k]);
  }
}

// Lines 2 to `last` where they lie, for hooks that read them there.
void placeLinesInSlot(ReadingContext& ctx, std::string_view span, const PlacedLines& placed, int last) {
  Slot& slot = fill(ctx.buffer);
  for (int k = 2; k <= last; ++k) slot.inPlace[size_t(k)] = {span.substr(placed.start[k], placed.length[k]), placed.tab[k]};
  slot.linesInPlace = true;
}

// The walked unit searched, and placed in the fill slot as the line-by-line path
// would place it: `line` is its marker line, slot line n. False when the walk cannot
// vouch for the result after all.
bool searchWalkedUnit(ReadingContext& ctx, const BlockWalk& walk, const PlacedLines& placed, const char* spanBegin,
                      std::string_view line, int n) {
  Reader& r = ctx.reader;
  MessageBuffer& b = ctx.buffer;
  // A UTF-8 line is its own cells only when it is plain ASCII: the search asks that
  // of the lines it searches, the marker line is asked here.
  if (decodes(r.encoding) && !plainAscii(line)) return false;
  // Lines 2 to n - 1 are searched; the marker line is the unit's last (NoEcho off)
  // or the next unit's first (NoEcho on), and is not.
  const int searched = n - 1;
  const std::string_view span(spanBegin, size_t(line.data() + line.size() - spanBegin));
  const std::string_view rest = span.substr(0, placed.start[n]);
  thread_local std::vector<LineHit> found;
  thread_local HitTable restHits;
  found.clear();
  restHits.clear();
  const bool upperCaseCheck = ctx.settings.upperCaseCheck;
  if (!findWordsAcrossLines(ctx.words, upperCaseCheck, *b.alphabet, rest, found)) return false;
  placeHits(found, placed, ctx.words, *b.alphabet, rest, restHits);
  // The line-by-line path has a place for keys after the lines and after every line
  // searched; a unit is read so only where no key comes at any of them.
  const KeysAnswer at = ctx.hooks.keysMayBeLookedAt({.lines = searched + 1, .ahead = true});
  if (at.goBack || abandonsUnit(at.asked)) return false;

  Slot& slot = fill(b);
  slot.hits.clear();
  const size_t hits = findInLines(ctx.words, upperCaseCheck, b, 1, 1) + restHits.size();
  slot.hits.insert(slot.hits.end(), restHits.begin(), restHits.end());
  // Hits that count in some fields only are told apart by the unit's lines, read whole.
  if (hits > 0 && ctx.words.keepHits) return false;
  r.unitHitCount = int64_t(hits);
  ctx.counters.namesFound += int64_t(hits);

  const bool noEcho = noEchoOn(ctx.settings);
  if (hits > 0 && ctx.hooks.showsLines()) {
    const int last = noEcho ? searched : n;
    if (!decodes(r.encoding) && ctx.hooks.readsLinesInPlace()) placeLinesInSlot(ctx, span, placed, last);
    else copyLines(ctx, span, placed, last);
  }
  if (noEcho) {
    r.carryLineStart = walk.lineStart();
    r.carryLine.assign(line);
    r.carryOriginals.clear();
    b.fillLineCount = searched;
  } else {
    noteLastLine(ctx.counters, line, ctx.profile);
    b.fillLineCount = n;
  }
  b.searchLineCount = searched;
  return true;
}

}  // namespace

bool skimUnit(ReadingContext& ctx) {
  if (!mayBeSkimmed(ctx)) return false;
  TextFile& file = ctx.file;
  // The file moves only once the unit is searched: a walk given up leaves it where it
  // stood, for the line-by-line path.
  BlockWalk lines = file.walk();
  thread_local PlacedLines placed;
  Walk walk{placed, ctx.reader.endMarker, ctx.settings.lineWrapCheck, file.unixLineEnds(), decodes(ctx.reader.encoding)};
  // Most lines are short and begin with neither a TAB, a line end nor the marker's
  // first character: the wrapping leaves them as they are and none is the marker.
  // They are walked without a look at each; the others are placed one by one.
  thread_local PlainLineRule plain;
  plain.looked.fill(false);
  plain.looked[static_cast<unsigned char>(walk.marker[0])] = true;
  plain.maxLength = SIZE_MAX;
  plain.maxBytes = 0;
  if (walk.wrapOn) {
    plain.looked['\t'] = plain.looked['\n'] = plain.looked['\r'] = true;
    plain.maxLength = kWrap;
    // A UTF-8 line of more bytes may still be no wider than the wrap (Cyrillic is two
    // bytes a letter): its characters are counted, as the wrapping counts them.
    if (walk.utf8) {
      plain.maxBytes = kWrap * 4;
      plain.width = &utf8_blocks::characterCount;
    }
  }
  const char* spanBegin = nullptr;
  for (int n = 2;;) {
    if (n < kOverflowLine) {
      const int first = n;
      n += int(lines.plainLines(plain, spanBegin, &placed.start[size_t(n)], &placed.length[size_t(n)],
                                size_t(kOverflowLine - n)));
      std::fill(placed.tab.begin() + first, placed.tab.begin() + n, false);
    }
    std::string_view line;
    if (n >= kOverflowLine || !lines.line(line, walk.wrapOn ? keepFor(n) : SIZE_MAX)) return false;
    if (!spanBegin) spanBegin = line.data();
    const Placed p = walk.place(line, uint32_t(line.data() - spanBegin), n);
    if (p == Placed::giveUp) return false;
    if (p == Placed::marker) {
      if (!searchWalkedUnit(ctx, lines, placed, spanBegin, line, n)) return false;
      file.passWalk(lines);
      return true;
    }
    ++n;
  }
}

}  // namespace ms::reading
