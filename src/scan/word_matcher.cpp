// Matching: letter runs found with vector compares, sieved by their first letters
// when every run is to be tried, the filters taken for all of a window's runs before
// any goes on, and the trie walked from the node after a beginning or an anchor that
// holds (or the one word of a beginning compared at once).

#include "scan/word_matcher.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/vector_width.h"
#include "scan/word_matcher_parts.h"

namespace ms {
namespace {

using matcher::anchorHash;
using matcher::childOf;
using matcher::foldEight;
using matcher::followKey;
using matcher::leadKey;

constexpr uint64_t kFoldMask = 0xDFDFDFDFDFDFDFDFull;  // letters only: clears the lower-case bit

// The bytes of a line, read 8 at a time without going past its end: near the end
// the 8 bytes that end the line are moved down; a line shorter than 8 is held whole.
struct LineBytes {
  std::string_view line;
  const unsigned char* s;
  size_t n;
  uint64_t small = 0;

  explicit LineBytes(std::string_view l)
      : line(l), s(reinterpret_cast<const unsigned char*>(l.data())), n(l.size()) {
    if (n < 8)
      for (size_t i = 0; i < n; ++i) small |= uint64_t(s[i]) << (8 * i);
  }
  uint64_t load8(size_t p) const {
    uint64_t v;
    if (n < 8) return small >> (8 * p);
    if (p + 8 <= n) {
      std::memcpy(&v, s + p, 8);
      return v;
    }
    std::memcpy(&v, s + n - 8, 8);
    return v >> (8 * (p + 8 - n));
  }
};

// 0xDF over the letters of `folded` (upper case: the text is folded by it), 0xFF
// over its other bytes: each byte, its top bit set, less 'A' keeps that bit from
// 'A' up, less '[' from '[' up.
inline uint64_t foldMaskOf(uint64_t folded) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  const uint64_t high = folded | 0x80 * kOnes;
  const uint64_t letters = (high - 'A' * kOnes) & ~(high - '[' * kOnes) & ~folded & 0x80 * kOnes;
  return ~(letters >> 2);
}

// From `node`, reached after consuming line[p, at), walks on and records every word
// that ends at a word boundary. Hits of one column are put in list order.
void walkFrom(const CompiledWords& c, const LineBytes& b, size_t p, size_t at, uint32_t node,
              std::vector<LineHit>& out) {
  const size_t first = out.size();
  for (;;) {
    if (c.outputStart[node] != c.outputStart[node + 1] && (at == b.n || !isAsciiLetter(b.s[at])))
      for (uint32_t o = c.outputStart[node]; o < c.outputStart[node + 1]; ++o)
        out.push_back({uint32_t(p), c.outputs[o]});
    if (at == b.n) break;
    if (const unsigned length = c.chainLength[node]) {
      // Past the line's end the load reads zeros, which no chain holds (no word with a
      // NUL is compiled), so a chain that matches lies inside the line.
      uint64_t bytes;
      std::memcpy(&bytes, &c.edgeByte[c.edgeStart[node]], 8);
      const uint64_t inChain = ~uint64_t(0) >> (64 - 8 * length);
      bytes &= inChain;
      if ((b.load8(at) & foldMaskOf(bytes) & inChain) != bytes) break;
      at += length;
      node += length;
      continue;
    }
    node = childOf(c, node, foldUpper(b.s[at]));
    if (node == 0) break;
    ++at;
  }
  if (out.size() - first > 1)
    std::sort(out.begin() + first, out.end(), [](const LineHit& x, const LineHit& y) { return x.word < y.word; });
}

// A run of `length` letters at p, preceded by no letter, that passed the filter:
// the anchors, then the trie.
__attribute__((noinline)) void tryAnchors(const CompiledWords& c, const LineBytes& b, size_t p, size_t length,
                                          std::vector<LineHit>& out) {
  uint64_t prefix = b.load8(p);
  if (length < 8) prefix &= (uint64_t(1) << (8 * length)) - 1;
  prefix &= kFoldMask;
  for (uint64_t i = anchorHash(prefix, uint32_t(length));; ++i) {
    const CompiledWords::Anchor& slot = c.anchors[i & c.anchorMask];
    if (slot.length == 0) return;
    if (slot.prefix != prefix || slot.length != length) continue;
    if (slot.followed) {
      const size_t after = p + length;
      if (after + 2 > b.n) return;
      const uint32_t two = uint32_t(foldUpper(b.s[after])) | uint32_t(foldUpper(b.s[after + 1])) << 8;
      if (!c.follows.has(followKey(prefix, uint32_t(length), two))) return;
    }
    uint32_t node = slot.node;
    for (size_t k = 8; k < length && node != 0; ++k) node = childOf(c, node, foldUpper(b.s[p + k]));
    if (node != 0) walkFrom(c, b, p, p + length, node, out);
    return;
  }
}

// The lead filter's bit of a run of `length` letters whose bytes are at q, of which
// four can be read.
inline uint32_t runLeadBit(const CompiledWords& c, const unsigned char* q, size_t length) {
  uint32_t four;
  std::memcpy(&four, q, 4);
  return c.leads.bitOf(leadKey(four, length));
}
inline bool runMayLead(const CompiledWords& c, const LineBytes& b, size_t p, size_t length) {
  return c.leads.has(leadKey(uint32_t(b.load8(p)), length));
}
// The beginning of the bytes at p (folded, as long as the long words' beginnings).
inline uint64_t beginningAt(const CompiledWords& c, uint64_t eight) { return foldEight(eight) & c.beginningBytesMask; }
inline bool beginningMayBeAt(const CompiledWords& c, const unsigned char* q) {
  uint64_t eight;
  std::memcpy(&eight, q, 8);
  return c.beginnings.hasWide(eight & c.caseBlindMask);
}

// A start at p whose bytes passed the filter of the long words' beginnings: the long
// words found there, walked from the node after their beginning. Only long words can
// begin there when no short word's leading run is the text's.
__attribute__((noinline)) void tryBeginning(const CompiledWords& c, const LineBytes& b, size_t p,
                                            std::vector<LineHit>& out) {
  // Past the line's end the load reads zeros, which no word holds: a beginning found
  // lies inside the line.
  const uint64_t prefix = beginningAt(c, b.load8(p));
  const size_t mask = c.beginningNodes.size() - 1;
  for (uint64_t i = matcher::beginningSlot(c, prefix);; ++i) {
    const CompiledWords::Beginning& slot = c.beginningNodes[i & mask];
    if (slot.node == 0) return;
    if (slot.prefix != prefix) continue;
    size_t at = p + c.beginningBytes;
    if (slot.tailLength == CompiledWords::Beginning::kWalked) return walkFrom(c, b, p, at, slot.node, out);
    if (const unsigned length = slot.tailLength) {
      if (at >= b.n || (foldEight(b.load8(at)) & (~uint64_t(0) >> (64 - 8 * length))) != slot.tail) return;
      at += length;
    }
    if (at == b.n || !isAsciiLetter(b.s[at])) out.push_back({uint32_t(p), slot.word});
    return;
  }
}

#if defined(__SSE2__)
// Bits of the letters (and of the upper-case letters) among 16 bytes.
inline uint32_t letterBits16(__m128i v, uint32_t& upper) {
  const __m128i below = _mm_set1_epi8(char(-128 + 26));
  const __m128i any =
      _mm_cmplt_epi8(_mm_add_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8(char(128 - 'a'))), below);
  const __m128i big = _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(char(128 - 'A'))), below);
  upper = uint32_t(_mm_movemask_epi8(big));
  return uint32_t(_mm_movemask_epi8(any));
}
inline uint32_t letterBits16(const unsigned char* q, uint32_t& upper) {
  return letterBits16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), upper);
}

// The bits of a whole line of at most 64 bytes, without a branch on its length
// beyond three cases: the loads overlap rather than pass its end.
inline uint64_t shortLineBits(const LineBytes& b, uint64_t& upper) {
  const size_t n = b.n;
  uint32_t u0, u1, u2, u3;
  if (n >= 16) {
    const size_t o1 = n < 32 ? n - 16 : 16, o2 = n < 48 ? n - 16 : 32, o3 = n - 16;
    const uint64_t l = uint64_t(letterBits16(b.s, u0)) | uint64_t(letterBits16(b.s + o1, u1)) << o1 |
                       uint64_t(letterBits16(b.s + o2, u2)) << o2 | uint64_t(letterBits16(b.s + o3, u3)) << o3;
    upper = uint64_t(u0) | uint64_t(u1) << o1 | uint64_t(u2) << o2 | uint64_t(u3) << o3;
    return l;
  }
  if (n >= 8) {
    uint64_t lo, hi;
    std::memcpy(&lo, b.s, 8);
    std::memcpy(&hi, b.s + n - 8, 8);
    const uint32_t m = letterBits16(_mm_set_epi64x(int64_t(hi), int64_t(lo)), u0);
    upper = (u0 & 0xFF) | uint64_t(u0 >> 8) << (n - 8);
    return (m & 0xFF) | uint64_t(m >> 8) << (n - 8);
  }
  const uint32_t m = letterBits16(_mm_cvtsi64_si128(int64_t(b.small)), u0);
  upper = u0;
  return m;
}
#else
inline uint32_t letterBits16(const unsigned char* q, uint32_t& upper) {
  uint32_t letters = 0;
  upper = 0;
  for (int i = 0; i < 16; ++i) {
    letters |= uint32_t(isAsciiLetter(q[i])) << i;
    upper |= uint32_t(unsigned(q[i] - 'A') < 26u) << i;
  }
  return letters;
}
inline uint64_t shortLineBits(const LineBytes& b, uint64_t& upper) {
  uint64_t letters = 0;
  upper = 0;
  for (size_t i = 0; i < b.n; ++i) {
    letters |= uint64_t(isAsciiLetter(b.s[i])) << i;
    upper |= uint64_t(unsigned(b.s[i] - 'A') < 26u) << i;
  }
  return letters;
}
#endif

// The bits of s[o, o + 64) of a line longer than 64 bytes; the last piece is taken
// from a load that ends at the line's end.
inline uint64_t windowBits(const unsigned char* s, size_t n, size_t o, uint64_t& upper) {
  uint64_t letters = 0;
  upper = 0;
  for (size_t k = 0; k < 64; k += 16) {
    const size_t at = o + k;
    if (at >= n) break;
    uint32_t l, u;
    if (at + 16 <= n) {
      l = letterBits16(s + at, u);
    } else {
      const unsigned drop = unsigned(at + 16 - n);
      l = letterBits16(s + n - 16, u) >> drop;
      u >>= drop;
    }
    letters |= uint64_t(l) << k;
    upper |= uint64_t(u) << k;
  }
  return letters;
}

// The length of the run of letters at o + at, `letters` being the window's bits.
inline size_t runLength(const LineBytes& b, size_t o, unsigned at, uint64_t letters) {
  const uint64_t rest = ~letters >> at;
  if (rest != 0) return size_t(std::countr_zero(rest));
  size_t end = o + 64;
  while (end < b.n && isAsciiLetter(b.s[end])) ++end;
  return end - (o + at);
}

// Tests take the narrow path as well (useWideWindowBits).
matcher::WideLeadFilter gWideLeadFilter = matcher::wideLeadFilterOfMachine();
matcher::WideBeginningFilter gWideBeginningFilter = matcher::wideBeginningFilterOfMachine();

// The starts among `starts` (bits of a window of 64 bytes whose bytes are at w)
// whose bytes may be among the long words' beginnings. There is no branch on the
// filter, as a branch per word of text, taken at random, costs more than the test,
// and the bits are or-ed in, so that no test waits for the one before.
inline uint64_t longStarts(const CompiledWords& c, const unsigned char* w, uint64_t starts) {
  uint64_t kept = 0;
  for (; starts; starts &= starts - 1) {
    const unsigned at = unsigned(std::countr_zero(starts));
    kept |= uint64_t(beginningMayBeAt(c, w + at)) << at;
  }
  return kept;
}
// The same for the short words' leading runs; a run that reaches the window's end is
// kept whatever its bit: it is measured and tested once found.
inline uint64_t shortStarts(const CompiledWords& c, const unsigned char* w, uint64_t letters, uint64_t starts) {
  uint64_t kept = 0;
  for (; starts; starts &= starts - 1) {
    const unsigned at = unsigned(std::countr_zero(starts));
    const uint64_t rest = ~letters >> at;
    const size_t length = size_t(std::countr_zero(rest));  // 64 when the run reaches the end
    kept |= uint64_t(c.leads.hasBit(runLeadBit(c, w + at, length)) | (rest == 0)) << at;
  }
  return kept;
}

// s[o, o + 72) of the line: in place where the line holds them, else copied to
// `padded` with zeros (no letter) past the line's end.
inline const unsigned char* windowBytes(const LineBytes& b, size_t o, unsigned char (&padded)[80]) {
  if (o + 72 <= b.n) return b.s + o;
  std::memset(padded, 0, sizeof padded);
  const size_t m = b.n - o;
  if (m >= 16) {
    for (size_t k = 0; k < 80; k += 16) {
      const size_t at = std::min(k, m - 16);
      std::memcpy(padded + at, b.s + o + at, 16);
    }
  } else if (m >= 8) {
    std::memcpy(padded, b.s + o, 8);
    std::memcpy(padded + m - 8, b.s + o + m - 8, 8);
  } else {
    const uint64_t v = b.load8(o);
    std::memcpy(padded, &v, 8);
  }
  return padded;
}

// Each run of letters in a window of 64 bytes at o (only those that begin in upper
// case when asked) that passes the lead filter to the anchors. Without the check
// nearly every word of the text begins a run: they are sieved first where the sieve
// lets through little, then all filtered at once, with no branch on the filter,
// which would go either way at random. Inlined, as a call per window costs about
// what the few runs of a line do.
__attribute__((always_inline)) inline void runsOfWindow(const CompiledWords& c, const LineBytes& b, size_t o,
                                                        uint64_t letters, uint64_t upper, uint64_t carry,
                                                        bool upperOnly, std::vector<LineHit>& out) {
  uint64_t starts = letters & ~((letters << 1) | carry);
  if (upperOnly) {
    for (starts &= upper; starts; starts &= starts - 1) {
      const auto at = unsigned(std::countr_zero(starts));
      if (c.anyShortWord) {
        const size_t length = runLength(b, o, at, letters);
        if (runMayLead(c, b, o + at, length)) {
          tryAnchors(c, b, o + at, length, out);
          continue;
        }
      }
      if (c.beginnings.hasWide(b.load8(o + at) & c.caseBlindMask)) tryBeginning(c, b, o + at, out);
    }
    return;
  }
  if (!starts) return;
  unsigned char padded[80];
  const unsigned char* w = windowBytes(b, o, padded);
  // With the sieve the few starts left are as quick one by one.
  const bool sieved = c.firstLetters.width != FirstLettersSieve::Width::off;
  if (sieved) starts &= firstLettersMayMatch(c.firstLetters, w);
  const uint64_t mayBeShort =
      !c.anyShortWord ? 0 : sieved ? starts : starts & firstLettersMayMatch(c.shortLetters, w);
  const uint64_t keptLong =
      gWideBeginningFilter && !sieved ? gWideBeginningFilter(c, w, starts) : longStarts(c, w, starts);
  const uint64_t keptShort = !mayBeShort                  ? 0
                             : gWideLeadFilter && !sieved ? gWideLeadFilter(c, w, letters, carry, mayBeShort)
                                                          : shortStarts(c, w, letters, mayBeShort);
  // A start that may begin a short word is taken by its anchor, which finds the long
  // words there as well.
  for (uint64_t kept = keptLong | keptShort; kept; kept &= kept - 1) {
    const auto at = unsigned(std::countr_zero(kept));
    if ((keptShort >> at) & 1) {
      const size_t length = runLength(b, o, at, letters);
      if (runMayLead(c, b, o + at, length)) {
        tryAnchors(c, b, o + at, length, out);
        continue;
      }
    }
    if ((keptLong >> at) & 1) tryBeginning(c, b, o + at, out);
  }
}

// The letters and upper-case letters of 64 whole bytes, where the machine has wider
// vectors than the two that every x86-64 has: one compare of all 64 (AVX-512), or two
// of 32 (AVX2), for the four loads of letterBits16; and, from the same load, the
// first characters of the words that begin with a non-letter (otherFirstsOf) where
// there are 1 to 8 of them.
struct WindowMasks {
  uint64_t letters;
  uint64_t upper;
  uint64_t others;
};
using WideWindowBits = WindowMasks (*)(const unsigned char* q, const CompiledWords& c);

inline bool othersByWindow(const CompiledWords& c) {
  return c.otherFirstCount - 1 < c.otherFirsts.size();
}

#if defined(__x86_64__)
__attribute__((target("avx512bw"))) WindowMasks windowBitsBy64(const unsigned char* q, const CompiledWords& c) {
  const __m512i v = _mm512_loadu_si512(q);
  const __m512i letterCount = _mm512_set1_epi8(26);
  const __m512i folded = _mm512_or_si512(v, _mm512_set1_epi8(0x20));
  uint64_t others = 0;
  if (othersByWindow(c))
    for (unsigned k = 0; k < c.otherFirstCount; ++k)
      others |= _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(char(c.otherFirsts[k])));
  return {_mm512_cmplt_epu8_mask(_mm512_sub_epi8(folded, _mm512_set1_epi8('a')), letterCount),
          _mm512_cmplt_epu8_mask(_mm512_sub_epi8(v, _mm512_set1_epi8('A')), letterCount), others};
}

__attribute__((target("avx2"))) inline uint64_t bitsOf32(__m256i v, uint64_t& upper) {
  // Below 26 after the subtraction, unsigned: min(x, 25) == x.
  const __m256i last = _mm256_set1_epi8(25);
  const __m256i a = _mm256_sub_epi8(_mm256_or_si256(v, _mm256_set1_epi8(0x20)), _mm256_set1_epi8('a'));
  const __m256i big = _mm256_sub_epi8(v, _mm256_set1_epi8('A'));
  upper = uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(big, last), big)));
  return uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(a, last), a)));
}

__attribute__((target("avx2"))) WindowMasks windowBitsBy32(const unsigned char* q, const CompiledWords& c) {
  uint64_t upperLow, upperHigh;
  const __m256i vLow = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
  const __m256i vHigh = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 32));
  const uint64_t low = bitsOf32(vLow, upperLow);
  const uint64_t high = bitsOf32(vHigh, upperHigh);
  uint64_t others = 0;
  if (othersByWindow(c)) {
    __m256i sameLow = _mm256_setzero_si256(), sameHigh = _mm256_setzero_si256();
    for (unsigned k = 0; k < c.otherFirstCount; ++k) {
      const __m256i first = _mm256_set1_epi8(char(c.otherFirsts[k]));
      sameLow = _mm256_or_si256(sameLow, _mm256_cmpeq_epi8(vLow, first));
      sameHigh = _mm256_or_si256(sameHigh, _mm256_cmpeq_epi8(vHigh, first));
    }
    others = uint64_t(uint32_t(_mm256_movemask_epi8(sameLow))) |
             uint64_t(uint32_t(_mm256_movemask_epi8(sameHigh))) << 32;
  }
  return {low | high << 32, upperLow | upperHigh << 32, others};
}

WideWindowBits wideWindowBitsOfMachine() {
  if (vectorWidthAllowed(VectorWidth::bits512) && __builtin_cpu_supports("avx512bw")) return &windowBitsBy64;
  if (vectorWidthAllowed(VectorWidth::bits256) && __builtin_cpu_supports("avx2")) return &windowBitsBy32;
  return nullptr;
}
#else
WideWindowBits wideWindowBitsOfMachine() { return nullptr; }
#endif

// Tests take the narrow path as well (useWideWindowBits).
WideWindowBits gWideWindowBits = wideWindowBitsOfMachine();

// The masks of 64 whole bytes by the vectors of every x86-64, where the words that
// begin with a non-letter have 1 to 8 first characters: each load compared for both.
inline WindowMasks narrowWindowBits(const unsigned char* q, const CompiledWords& c) {
  WindowMasks masks{0, 0, 0};
  for (int k = 0; k < 64; k += 16) {
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + k));
    uint32_t upper;
    masks.letters |= uint64_t(letterBits16(v, upper)) << k;
    __m128i same = _mm_setzero_si128();
    for (unsigned f = 0; f < c.otherFirstCount; ++f)
      same = _mm_or_si128(same, _mm_cmpeq_epi8(v, _mm_set1_epi8(char(c.otherFirsts[f]))));
    masks.others |= uint64_t(uint32_t(_mm_movemask_epi8(same))) << k;
#else
    uint32_t upper;
    masks.letters |= uint64_t(letterBits16(q + k, upper)) << k;
    for (int i = 0; i < 16; ++i) masks.others |= uint64_t(c.otherStart[q[k + i]]) << (k + i);
#endif
    masks.upper |= uint64_t(upper) << k;
  }
  return masks;
}

// window(o, letters, upper, carry, others) for each window of 64 bytes of the line at
// o, with the bits of its letters and upper-case letters, whether the byte before it
// is a letter, and, when not null, the bits of otherFirstsOf.
template <class Window>
__attribute__((always_inline)) inline void forEachWindow(const CompiledWords& c, const LineBytes& b, Window window) {
  uint64_t upper;
  if (b.n <= 64) {
    const uint64_t letters = shortLineBits(b, upper);
    window(0, letters, upper, 0, nullptr);
    return;
  }
  uint64_t carry = 0;
  const WideWindowBits wide = gWideWindowBits;
  for (size_t o = 0; o < b.n; o += 64) {
    if (wide && o + 64 <= b.n) {
      const WindowMasks masks = wide(b.s + o, c);
      window(o, masks.letters, masks.upper, carry, othersByWindow(c) ? &masks.others : nullptr);
      carry = masks.letters >> 63;
    } else if (o + 64 <= b.n && othersByWindow(c)) {
      const WindowMasks masks = narrowWindowBits(b.s + o, c);
      window(o, masks.letters, masks.upper, carry, &masks.others);
      carry = masks.letters >> 63;
    } else {
      const uint64_t letters = windowBits(b.s, b.n, o, upper);
      window(o, letters, upper, carry, nullptr);
      carry = letters >> 63;
    }
  }
}

// Bit i: w[i] is one of the first characters of the words that begin with a
// non-letter, for i < 64, when there are at most 8 of them; w[0, 64) is read.
inline uint64_t otherFirstsOf(const CompiledWords& c, const unsigned char* w) {
  uint64_t bits = 0;
#if defined(__SSE2__)
  for (int q = 0; q < 64; q += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + q));
    __m128i same = _mm_setzero_si128();
    for (unsigned k = 0; k < c.otherFirstCount; ++k)
      same = _mm_or_si128(same, _mm_cmpeq_epi8(v, _mm_set1_epi8(char(c.otherFirsts[k]))));
    bits |= uint64_t(uint32_t(_mm_movemask_epi8(same))) << q;
  }
#else
  for (int i = 0; i < 64; ++i) bits |= uint64_t(c.otherStart[w[i]]) << i;
#endif
  return bits;
}

// The words that begin with a non-letter, tried where their first character follows
// a non-letter. Returns whether any was found.
inline bool otherStartsOfWindow(const CompiledWords& c, const LineBytes& b, size_t o, uint64_t letters,
                                uint64_t carry, const uint64_t* others, std::vector<LineHit>& out) {
  const size_t inWindow = b.n - o;
  const uint64_t inLine = inWindow >= 64 ? ~uint64_t(0) : (uint64_t(1) << inWindow) - 1;
  uint64_t tried = inLine;
  // The first characters are looked for before anything else: they are rare.
  if (others) {
    tried &= *others;
  } else if (othersByWindow(c)) {
    unsigned char padded[80];
    tried &= otherFirstsOf(c, o + 64 <= b.n ? b.s + o : windowBytes(b, o, padded));
  }
  if (!tried) return false;
  tried &= ~letters & ~((letters << 1) | carry);
  const size_t before = out.size();
  for (; tried; tried &= tried - 1) {
    const size_t p = o + size_t(std::countr_zero(tried));
    if (c.otherStart[b.s[p]]) walkFrom(c, b, p, p, 0, out);
  }
  return out.size() != before;
}

inline void findInLine(const CompiledWords& c, std::string_view line, bool upperCaseCheck,
                       std::vector<LineHit>& out) {
  const LineBytes b(line);
  const size_t first = out.size();
  if (!c.anyOtherStart) {
    if (c.anchors.empty()) return;
    forEachWindow(c, b, [&](size_t o, uint64_t letters, uint64_t upper, uint64_t carry, const uint64_t*) {
      runsOfWindow(c, b, o, letters, upper, carry, upperCaseCheck, out);
    });
    return;
  }
  bool others = false;
  const bool runs = !c.anchors.empty();
  forEachWindow(c, b, [&](size_t o, uint64_t letters, uint64_t upper, uint64_t carry, const uint64_t* firsts) {
    if (runs) runsOfWindow(c, b, o, letters, upper, carry, upperCaseCheck, out);
    others |= otherStartsOfWindow(c, b, o, letters, carry, firsts, out);
  });
  // Each kind comes in column order a window at a time, never both at one column.
  if (others)
    std::stable_sort(out.begin() + first, out.end(),
                     [](const LineHit& x, const LineHit& y) { return x.column < y.column; });
}

}  // namespace

bool useWideWindowBits(bool wide) {
  gWideWindowBits = wide ? wideWindowBitsOfMachine() : nullptr;
  gWideLeadFilter = wide ? matcher::wideLeadFilterOfMachine() : nullptr;
  gWideBeginningFilter = wide ? matcher::wideBeginningFilterOfMachine() : nullptr;
  return gWideWindowBits != nullptr;
}

void findWordsInLine(const CompiledWords& c, std::string_view line, bool upperCaseCheck,
                     std::vector<LineHit>& out) {
  findInLine(c, line, upperCaseCheck, out);
}

size_t findWordsInLines(const CompiledWords& c, const std::string* lines, int first, int last,
                        bool upperCaseCheck, HitTable& hits, const std::function<bool()>& betweenPieces) {
  // Kept from call to call, so that a unit with hits allocates nothing.
  thread_local std::vector<LineHit> found;
  size_t count = 0;
  for (int i = first; i <= last; ++i) {
    const std::string_view line = lines[i];
    const bool whole = searchInPieces(line.size(), c.longestWord, betweenPieces, [&](size_t from, size_t to, size_t at,
                                                                                    size_t end) {
      found.clear();
      findInLine(c, line.substr(from, to - from), upperCaseCheck, found);
      for (const LineHit& h : found) {
        const size_t column = from + h.column;
        if (column < at || column >= end) continue;
        hits.push_back({i, int(column) + 1, int(c.words[h.word].size())});
        ++count;
      }
    });
    if (!whole) break;
  }
  found.clear();
  return count;
}

}  // namespace ms
