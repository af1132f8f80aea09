#include "scan/word_matcher.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ms {
namespace {

constexpr uint64_t kFoldMask = 0xDFDFDFDFDFDFDFDFull;  // letters only: clears the lower-case bit

uint64_t anchorHash(uint64_t prefix, uint32_t length) {
  return ((prefix ^ (uint64_t(length) << 56)) * 0x9E3779B97F4A7C15ull) >> 24;
}

unsigned filterBit(uint64_t prefix, size_t length) {
  const size_t capped = length < 15 ? length : 15;
  return unsigned(capped << 10) | unsigned((prefix & 31) << 5) | unsigned((prefix >> 8) & 31);
}

bool filterHas(const CompiledWords& c, unsigned bit) { return (c.runFilter[bit >> 6] >> (bit & 63)) & 1; }

// --- building ---

struct TrieBuilder {
  std::vector<std::map<uint8_t, uint32_t>> children{1};
  std::vector<std::vector<uint32_t>> ends{1};

  uint32_t child(uint32_t node, uint8_t byte) {
    auto found = children[node].find(byte);
    if (found != children[node].end()) return found->second;
    const auto made = uint32_t(children.size());
    children.emplace_back();
    ends.emplace_back();
    children[node][byte] = made;
    return made;
  }
};

void flatten(const TrieBuilder& t, CompiledWords& c) {
  const size_t nodes = t.children.size();
  c.edgeStart.assign(nodes + 1, 0);
  c.outputStart.assign(nodes + 1, 0);
  for (size_t n = 0; n < nodes; ++n) {
    c.edgeStart[n + 1] = c.edgeStart[n] + uint32_t(t.children[n].size());
    c.outputStart[n + 1] = c.outputStart[n] + uint32_t(t.ends[n].size());
    for (auto [byte, node] : t.children[n]) {
      c.edgeByte.push_back(byte);
      c.edgeNode.push_back(node);
    }
    c.outputs.insert(c.outputs.end(), t.ends[n].begin(), t.ends[n].end());
  }
}

uint64_t packPrefix(std::string_view letters) {
  uint64_t prefix = 0;
  const size_t n = std::min<size_t>(letters.size(), 8);
  for (size_t i = 0; i < n; ++i) prefix |= uint64_t(uint8_t(letters[i])) << (8 * i);
  return prefix;
}

void addAnchor(CompiledWords& c, uint64_t prefix, uint32_t length, uint32_t node) {
  for (uint64_t i = anchorHash(prefix, length);; ++i) {
    CompiledWords::Anchor& slot = c.anchors[i & c.anchorMask];
    if (slot.length == 0) {
      slot = {prefix, length, node};
      return;
    }
    if (slot.prefix == prefix && slot.length == length) return;
  }
}

// --- matching ---

uint32_t childOf(const CompiledWords& c, uint32_t node, uint8_t byte) {
  for (uint32_t e = c.edgeStart[node], end = c.edgeStart[node + 1]; e < end; ++e)
    if (c.edgeByte[e] == byte) return c.edgeNode[e];
  return 0;
}

// From `node`, reached after consuming line[p, p + i), walks on and records every
// word that ends at a word boundary. Hits of one column are put in list order.
void walkFrom(const CompiledWords& c, std::string_view line, size_t p, size_t i, uint32_t node,
              std::vector<LineHit>& out) {
  const size_t first = out.size();
  const auto* s = reinterpret_cast<const unsigned char*>(line.data());
  const size_t n = line.size();
  for (;;) {
    const size_t at = p + i;
    if (c.outputStart[node] != c.outputStart[node + 1] && (at == n || !isAsciiLetter(s[at])))
      for (uint32_t o = c.outputStart[node]; o < c.outputStart[node + 1]; ++o)
        out.push_back({uint32_t(p), c.outputs[o]});
    if (at == n) break;
    node = childOf(c, node, foldUpper(s[at]));
    if (node == 0) break;
    ++i;
  }
  if (out.size() - first > 1)
    std::sort(out.begin() + first, out.end(), [](const LineHit& a, const LineHit& b) { return a.word < b.word; });
}

// A run of `length` letters at p, preceded by no letter.
void tryRun(const CompiledWords& c, std::string_view line, size_t p, size_t length,
            std::vector<LineHit>& out) {
  const auto* s = reinterpret_cast<const unsigned char*>(line.data()) + p;
  const size_t keep = length < 8 ? length : 8;
  uint64_t prefix = 0;
  if (p + 8 <= line.size()) {
    std::memcpy(&prefix, s, 8);
    if (keep < 8) prefix &= (uint64_t(1) << (8 * keep)) - 1;
  } else {
    for (size_t i = 0; i < keep; ++i) prefix |= uint64_t(s[i]) << (8 * i);
  }
  prefix &= kFoldMask;
  if (!filterHas(c, filterBit(prefix, length))) return;
  for (uint64_t i = anchorHash(prefix, uint32_t(length));; ++i) {
    const CompiledWords::Anchor& slot = c.anchors[i & c.anchorMask];
    if (slot.length == 0) return;
    if (slot.prefix != prefix || slot.length != length) continue;
    uint32_t node = slot.node;
    for (size_t k = 8; k < length && node != 0; ++k) node = childOf(c, node, foldUpper(s[k]));
    if (node != 0) walkFrom(c, line, p, length, node, out);
    return;
  }
}

// Bits of the letters (and of the upper-case letters) among 64 bytes.
uint64_t letterBits(const unsigned char* q, uint64_t& upper) {
#if defined(__SSE2__)
  const __m128i caseBit = _mm_set1_epi8(0x20);
  const __m128i toLower = _mm_set1_epi8(char(128 - 'a'));
  const __m128i toUpper = _mm_set1_epi8(char(128 - 'A'));
  const __m128i below = _mm_set1_epi8(char(-128 + 26));
  uint64_t letters = 0;
  upper = 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16 * k));
    const __m128i any = _mm_cmplt_epi8(_mm_add_epi8(_mm_or_si128(v, caseBit), toLower), below);
    const __m128i big = _mm_cmplt_epi8(_mm_add_epi8(v, toUpper), below);
    letters |= uint64_t(uint16_t(_mm_movemask_epi8(any))) << (16 * k);
    upper |= uint64_t(uint16_t(_mm_movemask_epi8(big))) << (16 * k);
  }
  return letters;
#else
  uint64_t letters = 0;
  upper = 0;
  for (int i = 0; i < 64; ++i) {
    letters |= uint64_t(isAsciiLetter(q[i])) << i;
    upper |= uint64_t(unsigned(q[i] - 'A') < 26u) << i;
  }
  return letters;
#endif
}

// Every run of letters (only those that begin in upper case when asked) to tryRun.
void scanRuns(const CompiledWords& c, std::string_view line, bool upperOnly, std::vector<LineHit>& out) {
  const auto* s = reinterpret_cast<const unsigned char*>(line.data());
  const size_t n = line.size();
  uint64_t carry = 0;  // the byte before the block is a letter
  alignas(16) unsigned char tail[64];
  for (size_t o = 0; o < n; o += 64) {
    const unsigned char* q = s + o;
    if (n - o < 64) {
      std::memset(tail, 0, sizeof tail);
      std::memcpy(tail, q, n - o);
      q = tail;
    }
    uint64_t upper;
    const uint64_t letters = letterBits(q, upper);
    uint64_t starts = letters & ~((letters << 1) | carry);
    if (upperOnly) starts &= upper;
    while (starts) {
      const unsigned b = unsigned(std::countr_zero(starts));
      starts &= starts - 1;
      const uint64_t rest = ~letters >> b;
      size_t length;
      if (rest != 0) {
        length = size_t(std::countr_zero(rest));
      } else {
        size_t end = o + 64;
        while (end < n && isAsciiLetter(s[end])) ++end;
        length = end - (o + b);
      }
      tryRun(c, line, o + b, length, out);
    }
    carry = letters >> 63;
  }
}

void scanOtherStarts(const CompiledWords& c, std::string_view line, std::vector<LineHit>& out) {
  const auto* s = reinterpret_cast<const unsigned char*>(line.data());
  for (size_t p = 0; p < line.size(); ++p)
    if (c.otherStart[s[p]] && (p == 0 || !isAsciiLetter(s[p - 1]))) walkFrom(c, line, p, 0, 0, out);
}

}  // namespace

CompiledWords compileWords(const std::vector<std::string>& upperWords) {
  CompiledWords c;
  TrieBuilder trie;
  std::vector<std::string> leadingRuns;
  for (const std::string& given : upperWords) {
    std::string word = given;
    for (char& ch : word) ch = char(foldUpper(uint8_t(ch)));
    const auto index = uint32_t(c.words.size());
    c.words.push_back(word);
    if (word.empty()) continue;
    uint32_t node = 0;
    for (char ch : word) node = trie.child(node, uint8_t(ch));
    trie.ends[node].push_back(index);
    if (isAsciiLetter(uint8_t(word[0]))) {
      size_t run = 0;
      while (run < word.size() && isAsciiLetter(uint8_t(word[run]))) ++run;
      leadingRuns.push_back(word.substr(0, run));
    } else {
      c.otherStart[uint8_t(word[0])] = true;
      c.anyOtherStart = true;
    }
  }
  flatten(trie, c);
  size_t slots = 16;
  while (slots < leadingRuns.size() * 2) slots *= 2;
  c.anchors.assign(leadingRuns.size() ? slots : 0, {});
  c.anchorMask = slots - 1;
  for (const std::string& run : leadingRuns) {
    uint32_t node = 0;
    for (size_t i = 0; i < std::min<size_t>(run.size(), 8); ++i) node = childOf(c, node, uint8_t(run[i]));
    const uint64_t prefix = packPrefix(run);
    addAnchor(c, prefix, uint32_t(run.size()), node);
    const unsigned bit = filterBit(prefix, run.size());
    c.runFilter[bit >> 6] |= uint64_t(1) << (bit & 63);
  }
  return c;
}

void findWordsInLine(const CompiledWords& c, std::string_view line, bool upperCaseCheck,
                     std::vector<LineHit>& out) {
  const size_t first = out.size();
  if (!c.anchors.empty()) scanRuns(c, line, upperCaseCheck, out);
  if (!c.anyOtherStart) return;
  const size_t fromRuns = out.size();
  scanOtherStarts(c, line, out);
  if (fromRuns != first && out.size() != fromRuns)
    std::stable_sort(out.begin() + first, out.end(),
                     [](const LineHit& a, const LineHit& b) { return a.column < b.column; });
}

}  // namespace ms
