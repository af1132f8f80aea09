#include "scan/unicode_words.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/ascii.h"
#include "platform/unicode_text.h"
#include "platform/utf8.h"
#include "scan/byte_set.h"
#include "scan/sorted_trie.h"
#include "scan/text_decoding.h"
#include "scan/utf8_block_bits.h"

namespace ms {
namespace {

using first_characters::kPairBits;
using first_characters::kSingleBits;
using first_characters::pairBit;

inline void setBit(std::vector<uint64_t>& bits, size_t bit) { bits[bit / 64] |= uint64_t(1) << (bit % 64); }

// Whether a word may begin at p, by its first two characters.
template <class Source>
inline bool mayBegin(const UnicodeWords& w, const Source& t, size_t p) {
  const size_t count = std::min<size_t>(3, t.size() - p);
  const char32_t c[3] = {t.upper(p), count > 1 ? t.upper(p + 1) : 0, count > 2 ? t.upper(p + 2) : 0};
  return mayBeginWith(w, c, count);
}

bool isAscii(std::string_view word) {
  return std::all_of(word.begin(), word.end(), [](char c) { return uint8_t(c) < 0x80; });
}

// What the search needs of each cell of a line that is not ASCII alone.
struct LineView {
  std::vector<char32_t> upper;
  std::vector<uint8_t> classes;
};

void viewOf(std::string_view cells, std::u32string_view originals, const CellAlphabet& a, LineView& v) {
  v.upper.resize(cells.size());
  v.classes.resize(cells.size());
  const bool decoded = a.encoding == TextEncoding::utf8;
  const PlaneClasses& plane = planeClasses();
  size_t next = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    const auto cell = uint8_t(cells[i]);
    if (decoded && keepsOriginal(char(cell)) && next < originals.size()) {
      const char32_t c = originals[next++];
      if (c >= kRawByte) {  // a byte that is no UTF-8: no character, no letter
        v.upper[i] = kNoCharacter;
        v.classes[i] = 0;
        continue;
      }
      const CharacterClass k = classOf(c, plane);
      v.upper[i] = k.upper;
      v.classes[i] = uint8_t((k.glued ? kLetterCell : 0) | (k.lowerCase ? kLowerCaseCell : 0));
      continue;
    }
    v.upper[i] = a.upper[cell];
    v.classes[i] = a.classes[cell];
  }
}

// How a line is searched: as bytes when every cell reads the same under the byte
// matcher's rule; as cells through the alphabet's tables when none keeps an original;
// else character by character.
enum class LineKind { ascii, cells, characters };

#if defined(__SSE2__)
// 0xFF in each byte of v from lo to hi.
inline __m128i inRange(__m128i v, char lo, char hi) {
  const __m128i shifted = _mm_sub_epi8(v, _mm_set1_epi8(lo));
  return _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(char(hi - lo))), shifted);
}
#endif

// Which way a line is searched, from its bytes: a high byte makes it more than ASCII;
// in UTF-8 a cell that keeps an original (the replacement glyph, the quiet control
// codes) makes it characters. Sixteen cells at a time, no table.
LineKind kindOf(std::string_view cells, const CellAlphabet& a) {
  const auto* s = reinterpret_cast<const uint8_t*>(cells.data());
  const size_t n = cells.size();
  const bool decoded = a.encoding == TextEncoding::utf8;
  bool high = false;
#if defined(__SSE2__)
  if (n >= 16) {
    // The last sixteen overlap the ones before rather than leave a tail.
    for (size_t i = 0;; i = std::min(i + 16, n - 16)) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      if (_mm_movemask_epi8(v) != 0) {
        if (!decoded) return LineKind::cells;  // a page keeps no originals
        high = true;
      }
      if (decoded) {
        const __m128i kept = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(kReplacementGlyph)), inRange(v, 1, 6)),
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(8)), inRange(v, 14, 27)),
                         _mm_cmpeq_epi8(v, _mm_set1_epi8(127))));
        if (_mm_movemask_epi8(kept)) return LineKind::characters;
      }
      if (i + 16 == n) break;
    }
    return high ? LineKind::cells : LineKind::ascii;
  }
#endif
  for (size_t i = 0; i < n; ++i) {
    const uint8_t bits = a.classes[s[i]];
    if (bits & kOriginalCell) return LineKind::characters;
    high = high || (bits & kCharacterCell);
  }
  return high ? LineKind::cells : LineKind::ascii;
}

// Records every word that begins at p: the trie walked on the upper-cased characters
// from there, a word counting where the next character is no letter.
template <class Source>
void walkFrom(const UnicodeWords& w, const Source& t, size_t p, std::vector<LineHit>& out) {
  const size_t first = out.size(), n = t.size();
  uint32_t node = 0;
  for (size_t at = p; at < n;) {
    node = childOf(w, node, t.upper(at));
    if (node == 0) break;
    ++at;
    if (w.outputStart[node] != w.outputStart[node + 1] && (at == n || !(t.classes(at) & kLetterCell)))
      for (uint32_t o = w.outputStart[node]; o < w.outputStart[node + 1]; ++o) out.push_back({uint32_t(p), w.outputs[o]});
  }
  if (out.size() - first > 1)
    std::sort(out.begin() + first, out.end(),
              [&](const LineHit& x, const LineHit& y) { return w.listIndex[x.word] < w.listIndex[y.word]; });
}

// A line whose characters were worked out one by one (UTF-8 with originals).
struct ViewSource {
  const LineView& v;
  size_t size() const { return v.upper.size(); }
  char32_t upper(size_t i) const { return v.upper[i]; }
  uint8_t classes(size_t i) const { return v.classes[i]; }
};

void findInView(const UnicodeWords& w, const LineView& v, bool upperCaseCheck, std::vector<LineHit>& out) {
  const ViewSource t{v};
  const size_t n = t.size();
  uint64_t carry = 0;  // the cell before the window is a letter
  // As findInCells: 64 cells at a time, a word tried only where no letter comes before.
  for (size_t o = 0; o < n; o += 64) {
    const size_t end = std::min(n - o, size_t(64));
    uint64_t letters = 0, lower = 0;
    for (size_t k = 0; k < end; ++k) {
      const uint8_t bits = v.classes[o + k];
      letters |= uint64_t(bits & kLetterCell) << k;
      lower |= uint64_t((bits & kLowerCaseCell) != 0) << k;
    }
    uint64_t tried = ~((letters << 1) | carry);
    if (end < 64) tried &= (uint64_t(1) << end) - 1;
    if (upperCaseCheck) tried &= ~lower;
    while (tried) {
      const size_t p = o + size_t(std::countr_zero(tried));
      tried &= tried - 1;
      if (mayBegin(w, t, p)) walkFrom(w, t, p, out);
    }
    carry = letters >> 63;
  }
}

// A line of a single-byte alphabet: each cell's character from the alphabet's tables.
struct CellSource {
  std::string_view cells;
  const CellAlphabet& a;
  size_t size() const { return cells.size(); }
  char32_t upper(size_t i) const { return a.upper[uint8_t(cells[i])]; }
  uint8_t classes(size_t i) const { return a.classes[uint8_t(cells[i])]; }
};

// The cells a word can begin with, in this alphabet and with the check on or off, and
// its letters, as the sets of a 64-byte step (scan/utf8_block_bits.h) take them:
// worked out once for each, and kept while the same words and alphabet are searched.
struct CellSets {
  uint64_t words = 0;
  uint64_t alphabet = 0;
  ByteSet letters;
  std::array<ByteSet, 2> starts{};
};

const CellSets& cellSetsOf(const UnicodeWords& w, const CellAlphabet& a) {
  thread_local CellSets kept;
  if (kept.words != w.id || kept.alphabet != a.id) {
    kept = {};
    kept.words = w.id;
    kept.alphabet = a.id;
    for (int b = 0; b < 256; ++b) {
      if (a.classes[size_t(b)] & kLetterCell) kept.letters.add(uint8_t(b));
      if (childOf(w, 0, a.upper[size_t(b)]) == 0) continue;
      kept.starts[0].add(uint8_t(b));
      if (!(a.classes[size_t(b)] & kLowerCaseCell)) kept.starts[1].add(uint8_t(b));
    }
  }
  return kept;
}

void findInCells(const UnicodeWords& w, std::string_view cells, const CellAlphabet& a, bool upperCaseCheck,
                 std::vector<LineHit>& out) {
  const CellSets& c = cellSetsOf(w, a);
  const ByteSet& starts = c.starts[upperCaseCheck];
  const utf8_blocks::CellBitsOf64 bitsOf = utf8_blocks::cellBitsOf64();
  const CellSource t{cells, a};
  const auto* s = reinterpret_cast<const uint8_t*>(cells.data());
  const size_t n = cells.size();
  uint8_t tail[64];
  uint64_t carry = 0;  // the cell before the step is a letter
  // The bits of up to 16 steps at a time, by vector.
  constexpr size_t kAhead = 16;
  utf8_blocks::CellBits ahead[kAhead];
  size_t aheadFrom = 0, aheadTo = 0;  // the steps, by number, whose bits `ahead` holds
  // 64 cells at a time: a word is tried only at a cell it can begin with that follows
  // no letter.
  for (size_t o = 0; o < n; o += 64) {
    const uint8_t* block = s + o;
    uint64_t inText = ~uint64_t(0);
    if (n - o < 64) {
      std::memset(tail, 0, sizeof tail);
      std::memcpy(tail, block, n - o);
      block = tail;
      inText = (uint64_t(1) << (n - o)) - 1;
    }
    utf8_blocks::CellBits bits;
    if (bitsOf && block == tail) {
      bitsOf(c.letters, starts, block, 1, &bits);
    } else if (bitsOf) {
      if (o / 64 >= aheadTo) {
        aheadFrom = o / 64;
        aheadTo = aheadFrom + std::min(kAhead, (n - o) / 64);
        bitsOf(c.letters, starts, block, aheadTo - aheadFrom, ahead);
      }
      bits = ahead[o / 64 - aheadFrom];
    } else {
      for (int i = 0; i < 64; ++i) {
        bits.sets[0] |= uint64_t(c.letters.has[block[i]]) << i;
        bits.sets[1] |= uint64_t(starts.has[block[i]]) << i;
      }
    }
    const uint64_t letters = bits.letters() & inText;
    for (uint64_t tried = bits.starts() & inText & ~((letters << 1) | carry); tried; tried &= tried - 1) {
      const size_t p = o + size_t(std::countr_zero(tried));
      if (mayBegin(w, t, p)) walkFrom(w, t, p, out);
    }
    carry = letters >> 63;
  }
}

// The trie of the words, laid out from their sorted order; the filters of their
// first characters.
void layOutTrie(UnicodeWords& w) {
  w.tripleFilter.assign(kPairBits / 64, 0);
  w.pairFilter.assign(kPairBits / 64, 0);
  w.singleFilter.assign(kSingleBits / 64, 0);
  std::vector<uint32_t> sorted;
  for (uint32_t k = 0; k < w.words.size(); ++k) {
    const std::u32string& word = w.words[k];
    if (word.empty()) continue;
    sorted.push_back(k);
    if (word.size() == 1) setBit(w.singleFilter, size_t(word[0]) % kSingleBits);
    else if (word.size() == 2) setBit(w.pairFilter, pairBit(word[0], word[1]));
    else setBit(w.tripleFilter, first_characters::tripleBit(word[0], word[1], word[2]));
  }
  sorted_trie::sortIndices(w.words, sorted);
  w.edges.resize(sorted_trie::nodeCount(w.words, sorted) - 1);
  sorted_trie::layOut(w.words, sorted, w.edgeStart, w.outputStart, w.outputs,
                      [&](uint32_t e, char32_t c, uint32_t node) { w.edges[e] = {c, node}; });
  w.rootBelow800.assign(UnicodeWords::kRootTable, 0);
  for (uint32_t e = w.edgeStart[0]; e < w.edgeStart[1]; ++e)
    if (w.edges[e].character < UnicodeWords::kRootTable) w.rootBelow800[w.edges[e].character] = w.edges[e].node;
}

}  // namespace

UnicodeWords compileUnicodeWords(const std::vector<std::string>& words, std::shared_ptr<const CompiledWords> sameBytes) {
  static std::atomic<uint64_t> compiled{0};
  UnicodeWords w;
  w.id = ++compiled;
  auto upper = [](std::u32string u) {
    for (char32_t& c : u) c = searchUpper(c);
    return u;
  };
  for (const std::string& word : words) {
    w.listIndex.push_back(uint32_t(w.words.size()));
    w.words.push_back(upper(utf8Characters(word)));
  }
  // The composed and decomposed forms beside the word as written, so that text in
  // either is found without a copy of its line.
  for (uint32_t k = 0; k < words.size(); ++k) {
    if (isAscii(words[k])) continue;
    const std::u32string written = utf8Characters(words[k]);
    const size_t formsFrom = w.words.size();
    for (const bool composed : {true, false}) {
      std::u32string form = upper(canonicalForm(written, composed));
      const bool known = form == w.words[k] || std::find(w.words.begin() + formsFrom, w.words.end(), form) != w.words.end();
      if (form.empty() || known) continue;
      w.listIndex.push_back(k);
      w.words.push_back(std::move(form));
    }
  }
  for (const std::u32string& word : w.words) w.longestWord = std::max(w.longestWord, word.size());
  for (size_t k = 0; k < w.words.size(); ++k)
    if (!isAscii(words[w.listIndex[k]]) && !w.words[k].empty() &&
        std::all_of(w.words[k].begin(), w.words[k].end(), [](char32_t c) { return c < 0x80; }))
      w.asciiLinesAgree = false;
  layOutTrie(w);
  auto beyond = std::make_shared<UnicodeWords>();
  beyond->id = ++compiled;
  beyond->listIndex = w.listIndex;
  beyond->longestWord = w.longestWord;
  for (size_t k = 0; k < w.words.size(); ++k)
    beyond->words.push_back(isAscii(words[w.listIndex[k]]) ? std::u32string() : w.words[k]);
  layOutTrie(*beyond);
  w.beyondAscii = std::move(beyond);
  if (sameBytes && std::all_of(words.begin(), words.end(), isAscii)) {
    w.asciiWords = std::move(sameBytes);
    return w;
  }
  // After the trie, so that the byte matcher's building does not meet the trie's.
  std::vector<std::string> ascii;
  for (const std::string& word : words) ascii.push_back(isAscii(word) ? upperCasedAscii(word) : std::string());
  w.asciiWords = std::make_shared<const CompiledWords>(compileWords(ascii));
  return w;
}

void findUnicodeWordsInLine(const UnicodeWords& w, std::string_view cells, std::u32string_view originals,
                            const CellAlphabet& alphabet, bool upperCaseCheck, std::vector<LineHit>& out) {
  switch (kindOf(cells, alphabet)) {
    case LineKind::ascii:
      if (w.asciiLinesAgree) {
        findWordsInLine(*w.asciiWords, cells, upperCaseCheck, out);
        return;
      }
      [[fallthrough]];  // a word beyond ASCII may match there: the line is taken as cells
    case LineKind::cells:
      findInCells(w, cells, alphabet, upperCaseCheck, out);
      return;
    case LineKind::characters:
      break;
  }
  thread_local LineView view;
  viewOf(cells, originals, alphabet, view);
  findInView(w, view, upperCaseCheck, out);
}

size_t findUnicodeWordsInLines(const UnicodeWords& w, Slot& slot, int first, int last, const CellAlphabet& alphabet,
                               bool upperCaseCheck, const std::function<bool()>& betweenPieces) {
  thread_local std::vector<LineHit> found;
  size_t count = 0;
  for (int i = first; i <= last; ++i) {
    const std::string_view cells = slot.lines[i];
    const std::u32string_view originals = slot.originals[i];
    // The originals a piece takes begin after those of the cells before it.
    size_t counted = 0, originalsBefore = 0;
    const bool whole = searchInPieces(cells.size(), w.longestWord, betweenPieces, [&](size_t from, size_t to, size_t at,
                                                                                     size_t end) {
      originalsBefore += size_t(std::count_if(cells.begin() + counted, cells.begin() + from, keepsOriginal));
      counted = from;
      found.clear();
      findUnicodeWordsInLine(w, cells.substr(from, to - from), originals.substr(std::min(originalsBefore, originals.size())),
                             alphabet, upperCaseCheck, found);
      for (const LineHit& h : found) {
        const size_t column = from + h.column;
        if (column < at || column >= end) continue;
        slot.hits.push_back({i, int(column) + 1, int(w.words[h.word].size())});
        ++count;
      }
    });
    if (!whole) break;
  }
  found.clear();
  return count;
}

}  // namespace ms
