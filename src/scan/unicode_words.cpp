#include "scan/unicode_words.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/ascii.h"
#include "platform/unicode_text.h"
#include "platform/utf8.h"
#include "scan/text_decoding.h"

namespace ms {
namespace {

constexpr size_t kFilterBits = 4096;

bool filterHas(const UnicodeWords& w, char32_t c) {
  const size_t bit = size_t(c) % kFilterBits;
  return (w.firstFilter[bit / 64] >> (bit % 64)) & 1;
}

uint32_t childOf(const UnicodeWords& w, uint32_t node, char32_t c) {
  const auto begin = w.edges.begin() + w.edgeStart[node], end = w.edges.begin() + w.edgeStart[node + 1];
  if (end - begin <= 8) {
    for (auto e = begin; e != end; ++e)
      if (e->character == c) return e->node;
    return 0;
  }
  const auto e = std::lower_bound(begin, end, c, [](const UnicodeWords::Edge& x, char32_t y) { return x.character < y; });
  return e != end && e->character == c ? e->node : 0;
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
      v.classes[i] = uint8_t((k.letter ? kLetterCell : 0) | (k.upperOrTitle ? kUpperOrTitleCell : 0));
      continue;
    }
    v.upper[i] = a.upper[cell];
    v.classes[i] = a.classes[cell];
  }
}

// Whether every cell of the line reads the same under the byte matcher's rule: 16
// cells at a time, the table only where one of them is high, a low control (those a
// decoded cell may stand in for lie below 28) or DEL.
bool asciiAlone(std::string_view cells, const CellAlphabet& a) {
  const auto* s = reinterpret_cast<const uint8_t*>(cells.data());
  const size_t n = cells.size();
  auto tableSays = [&](size_t from, size_t to) {
    for (size_t k = from; k < to; ++k)
      if (a.classes[s[k]] & kCharacterCell) return false;
    return true;
  };
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i below = _mm_set1_epi8(28), del = _mm_set1_epi8(0x7F);
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    // Signed, a high byte is below 28 too.
    if (_mm_movemask_epi8(_mm_or_si128(_mm_cmplt_epi8(v, below), _mm_cmpeq_epi8(v, del))) && !tableSays(i, i + 16))
      return false;
  }
#endif
  return tableSays(i, n);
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
    std::sort(out.begin() + first, out.end(), [](const LineHit& x, const LineHit& y) { return x.word < y.word; });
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
      lower |= uint64_t((bits & (kLetterCell | kUpperOrTitleCell)) == kLetterCell) << k;
    }
    uint64_t tried = ~((letters << 1) | carry);
    if (end < 64) tried &= (uint64_t(1) << end) - 1;
    if (upperCaseCheck) tried &= ~lower;
    while (tried) {
      const size_t p = o + size_t(std::countr_zero(tried));
      tried &= tried - 1;
      if (filterHas(w, v.upper[p])) walkFrom(w, t, p, out);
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

// The cells a word can begin with, in this alphabet and with the check on or off:
// worked out once for each, and kept while the same words and alphabet are searched.
const std::array<bool, 256>& startingCells(const UnicodeWords& w, const CellAlphabet& a, bool upperCaseCheck) {
  struct Kept {
    uint64_t words = 0;
    uint64_t alphabet = 0;
    std::array<std::array<bool, 256>, 2> starts{};
  };
  thread_local Kept kept;
  if (kept.words != w.id || kept.alphabet != a.id) {
    kept.words = w.id;
    kept.alphabet = a.id;
    for (int b = 0; b < 256; ++b) {
      const bool begins = filterHas(w, a.upper[size_t(b)]) && childOf(w, 0, a.upper[size_t(b)]) != 0;
      const bool lowerLetter = (a.classes[size_t(b)] & (kLetterCell | kUpperOrTitleCell)) == kLetterCell;
      kept.starts[0][size_t(b)] = begins;
      kept.starts[1][size_t(b)] = begins && !lowerLetter;
    }
  }
  return kept.starts[upperCaseCheck];
}

void findInCells(const UnicodeWords& w, std::string_view cells, const CellAlphabet& a, bool upperCaseCheck,
                 std::vector<LineHit>& out) {
  const std::array<bool, 256>& starts = startingCells(w, a, upperCaseCheck);
  const CellSource t{cells, a};
  const auto* s = reinterpret_cast<const uint8_t*>(cells.data());
  const size_t n = cells.size();
  uint64_t carry = 0;  // the cell before the window is a letter
  // 64 cells at a time: the letters and the cells a word can begin with as bits, with
  // no branch on either; a word is tried only where such a cell follows no letter.
  for (size_t o = 0; o < n; o += 64) {
    const size_t end = std::min(n - o, size_t(64));
    uint64_t letters = 0, begins = 0;
    for (size_t k = 0; k < end; ++k) {
      const uint8_t cell = s[o + k];
      letters |= uint64_t(a.classes[cell] & kLetterCell) << k;
      begins |= uint64_t(starts[cell]) << k;
    }
    uint64_t tried = begins & ~((letters << 1) | carry);
    while (tried) {
      walkFrom(w, t, o + size_t(std::countr_zero(tried)), out);
      tried &= tried - 1;
    }
    carry = letters >> 63;
  }
}

}  // namespace

UnicodeWords compileUnicodeWords(const std::vector<std::string>& words) {
  static std::atomic<uint64_t> compiled{0};
  UnicodeWords w;
  w.id = ++compiled;
  std::vector<std::string> ascii;
  for (const std::string& word : words) {
    std::u32string u = utf8Characters(word);
    for (char32_t& c : u) c = simpleUpper(c);
    w.words.push_back(std::move(u));
    ascii.push_back(isAscii(word) ? upperCasedAscii(word) : std::string());
  }
  w.asciiWords = compileWords(ascii);

  // Built as maps, then laid out node by node.
  std::vector<std::map<char32_t, uint32_t>> children(1);
  std::vector<std::vector<uint32_t>> ends(1);
  w.firstFilter.assign(kFilterBits / 64, 0);
  for (uint32_t k = 0; k < w.words.size(); ++k) {
    const std::u32string& word = w.words[k];
    if (word.empty()) continue;
    const size_t bit = size_t(word[0]) % kFilterBits;
    w.firstFilter[bit / 64] |= uint64_t(1) << (bit % 64);
    uint32_t node = 0;
    for (const char32_t c : word) {
      auto [it, added] = children[node].try_emplace(c, uint32_t(children.size()));
      if (added) {
        children.emplace_back();
        ends.emplace_back();
      }
      node = it->second;
    }
    ends[node].push_back(k);
  }
  for (size_t node = 0; node < children.size(); ++node) {
    w.edgeStart.push_back(uint32_t(w.edges.size()));
    for (const auto& [c, child] : children[node]) w.edges.push_back({c, child});
    w.outputStart.push_back(uint32_t(w.outputs.size()));
    w.outputs.insert(w.outputs.end(), ends[node].begin(), ends[node].end());
  }
  w.edgeStart.push_back(uint32_t(w.edges.size()));
  w.outputStart.push_back(uint32_t(w.outputs.size()));
  return w;
}

void findUnicodeWordsInLine(const UnicodeWords& w, std::string_view cells, std::u32string_view originals,
                            const CellAlphabet& alphabet, bool upperCaseCheck, std::vector<LineHit>& out) {
  if (asciiAlone(cells, alphabet)) {
    findWordsInLine(w.asciiWords, cells, upperCaseCheck, out);
    return;
  }
  if (alphabet.encoding != TextEncoding::utf8) {
    findInCells(w, cells, alphabet, upperCaseCheck, out);
    return;
  }
  thread_local LineView view;
  viewOf(cells, originals, alphabet, view);
  findInView(w, view, upperCaseCheck, out);
}

size_t findUnicodeWordsInLines(const UnicodeWords& w, Slot& slot, int first, int last, const CellAlphabet& alphabet,
                               bool upperCaseCheck) {
  thread_local std::vector<LineHit> found;
  size_t count = 0;
  for (int i = first; i <= last; ++i) {
    if (slot.lines[i].empty()) continue;
    found.clear();
    findUnicodeWordsInLine(w, slot.lines[i], slot.originals[i], alphabet, upperCaseCheck, found);
    for (const LineHit& h : found) slot.hits.push_back({i, int(h.column) + 1, int(w.words[h.word].size())});
    count += found.size();
  }
  return count;
}

}  // namespace ms
