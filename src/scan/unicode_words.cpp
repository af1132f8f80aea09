#include "scan/unicode_words.h"

#include <algorithm>
#include <cstring>
#include <map>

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
      v.upper[i] = simpleUpper(c);
      v.classes[i] = uint8_t((isUnicodeLetter(c) ? kLetterCell : 0) | (isUpperOrTitleLetter(c) ? kUpperOrTitleCell : 0));
      continue;
    }
    v.upper[i] = a.upper[cell];
    v.classes[i] = a.classes[cell];
  }
}

// Whether every cell of the line reads the same under the byte matcher's rule: eight
// cells at a time, the table only where one of them is high or a low control.
bool asciiAlone(std::string_view cells, const CellAlphabet& a) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  size_t i = 0;
  for (; i + 8 <= cells.size(); i += 8) {
    uint64_t v;
    std::memcpy(&v, cells.data() + i, 8);
    // A high byte, a byte below 28 (the controls a decoded cell may stand in for), DEL.
    const uint64_t low = (v - 28 * kOnes) & ~v;
    const uint64_t del = ((v ^ (0x7F * kOnes)) - kOnes) & ~(v ^ (0x7F * kOnes));
    if (((v | low | del) & kHigh) == 0) continue;
    for (size_t k = i; k < i + 8; ++k)
      if (a.classes[uint8_t(cells[k])] & kCharacterCell) return false;
  }
  for (; i < cells.size(); ++i)
    if (a.classes[uint8_t(cells[i])] & kCharacterCell) return false;
  return true;
}

void findInCharacters(const UnicodeWords& w, const LineView& v, bool upperCaseCheck, std::vector<LineHit>& out) {
  const size_t n = v.upper.size();
  for (size_t p = 0; p < n; ++p) {
    if (p > 0 && (v.classes[p - 1] & kLetterCell)) continue;
    if (upperCaseCheck && (v.classes[p] & (kLetterCell | kUpperOrTitleCell)) == kLetterCell) continue;
    if (!filterHas(w, v.upper[p])) continue;
    const size_t first = out.size();
    uint32_t node = 0;
    for (size_t at = p; at < n;) {
      node = childOf(w, node, v.upper[at]);
      if (node == 0) break;
      ++at;
      if (w.outputStart[node] != w.outputStart[node + 1] && (at == n || !(v.classes[at] & kLetterCell)))
        for (uint32_t o = w.outputStart[node]; o < w.outputStart[node + 1]; ++o) out.push_back({uint32_t(p), w.outputs[o]});
    }
    if (out.size() - first > 1)
      std::sort(out.begin() + first, out.end(), [](const LineHit& x, const LineHit& y) { return x.word < y.word; });
  }
}

}  // namespace

UnicodeWords compileUnicodeWords(const std::vector<std::string>& words) {
  UnicodeWords w;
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
  thread_local LineView view;
  viewOf(cells, originals, alphabet, view);
  findInCharacters(w, view, upperCaseCheck, out);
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
