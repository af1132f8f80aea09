// The search of UTF-8 text in its bytes. Most of it is letters, and a word can only
// begin after a character that is none: the places after a blank or a sign of ASCII,
// or after the few characters beyond ASCII whose first byte says they may be no
// letter, are found sixteen bytes at a time, and only there is a character decoded.

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/unicode_text.h"
#include "platform/utf8.h"
#include "scan/byte_set.h"
#include "scan/unicode_words.h"

namespace ms {
namespace {

struct Decoded {
  char32_t c;
  uint32_t length;
};

// The character at s[i] of valid UTF-8.
inline Decoded decodeAt(const uint8_t* s, size_t i) {
  const uint8_t b = s[i];
  if (b < 0x80) return {b, 1};
  if (b < 0xE0) return {char32_t((b & 0x1F) << 6 | (s[i + 1] & 0x3F)), 2};
  if (b < 0xF0) return {char32_t((b & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F)), 3};
  return {char32_t((b & 0x07) << 18 | (s[i + 1] & 0x3F) << 12 | (s[i + 2] & 0x3F) << 6 | (s[i + 3] & 0x3F)), 4};
}

inline size_t utf8LeadOf(char32_t c) {
  return c < 0x800 ? 0xC0 | (c >> 6) : c < 0x10000 ? 0xE0 | (c >> 12) : 0xF0 | (c >> 18);
}

// Bytes of ASCII that are no letter; first bytes of sequences whose character may be
// no letter.
struct Boundaries {
  ByteSet asciiStops;
  ByteSet mayStop;
};

const Boundaries& boundaries() {
  static const Boundaries b = [] {
    Boundaries out;
    const PlaneClasses& plane = planeClasses();
    for (char32_t c = 0; c < 0x80; ++c)
      if (!classOf(c, plane).glued) out.asciiStops.add(uint8_t(c));
    for (size_t lead = 0xC2; lead <= 0xEF; ++lead) {
      const char32_t first = lead < 0xE0 ? char32_t(lead & 0x1F) << 6 : char32_t(lead & 0x0F) << 12;
      const char32_t count = lead < 0xE0 ? 0x40 : 0x1000;
      for (char32_t c = std::max<char32_t>(first, 0x80); c < first + count; ++c)
        if (!classOf(c, plane).glued) {
          out.mayStop.add(uint8_t(lead));
          break;
        }
    }
    for (size_t lead = 0xF0; lead <= 0xF4; ++lead) out.mayStop.add(uint8_t(lead));
    return out;
  }();
  return b;
}

// The bytes a word can begin with, with the check off and on: the characters of ASCII
// whose upper case begins a word, and the first bytes of the others that do.
const std::array<ByteSet, 2>& startingBytes(const UnicodeWords& w) {
  struct Kept {
    uint64_t words = 0;
    std::array<ByteSet, 2> starts{};
  };
  thread_local Kept kept;
  if (kept.words == w.id) return kept.starts;
  kept.words = w.id;
  kept.starts = {};
  std::vector<bool> firstOfWord(0x10000);
  for (uint32_t e = w.edgeStart[0]; e < w.edgeStart[1]; ++e) {
    const char32_t c = w.edges[e].character;
    if (c < 0x10000) firstOfWord[c] = true;
    else
      for (auto& set : kept.starts)
        for (uint8_t lead = 0xF0; lead <= 0xF4; ++lead) set.add(lead);
  }
  const PlaneClasses& plane = planeClasses();
  for (char32_t c = 0; c < 0x10000; ++c) {
    const CharacterClass k = classOf(c, plane);
    if (!firstOfWord[k.upper]) continue;
    const auto b = uint8_t(c < 0x80 ? c : utf8LeadOf(c));
    kept.starts[0].add(b);
    if (!k.lowerCase) kept.starts[1].add(b);
  }
  // A character beyond the plane upper-cases into the plane for all the search knows.
  for (auto& set : kept.starts)
    for (uint8_t lead = 0xF0; lead <= 0xF4; ++lead) set.add(lead);
  return kept.starts;
}

// Records every word that begins at p, as walkFrom does on a decoded line.
void walkFromByte(const UnicodeWords& w, const uint8_t* s, size_t n, size_t p, bool upperCaseCheck,
                  const PlaneClasses& plane, std::vector<LineHit>& out) {
  Decoded d = decodeAt(s, p);
  CharacterClass k = classOf(d.c, plane);
  if (upperCaseCheck && k.lowerCase) return;
  const size_t first = out.size();
  uint32_t node = 0;
  for (size_t at = p;;) {
    node = childOf(w, node, k.upper);
    if (node == 0) break;
    at += d.length;
    bool ends = true;
    if (at < n) {
      d = decodeAt(s, at);
      k = classOf(d.c, plane);
      ends = !k.glued;
    }
    if (ends)
      for (uint32_t o = w.outputStart[node]; o < w.outputStart[node + 1]; ++o) out.push_back({uint32_t(p), w.outputs[o]});
    if (at >= n) break;
  }
  if (out.size() - first > 1)
    std::sort(out.begin() + first, out.end(),
              [&](const LineHit& x, const LineHit& y) { return w.listIndex[x.word] < w.listIndex[y.word]; });
}

inline bool plainAsciiByte(uint8_t c) { return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\r' || c == '\n'; }

// One character of validUtf8Text at `at`, `at` moved past it; false where it is none.
inline bool validStep(std::string_view text, size_t& at) {
  const auto b = uint8_t(text[at]);
  if (b < 0x80) {
    ++at;
    return plainAsciiByte(b);
  }
  const auto n = size_t(utf8SequenceLength(b));
  if (n == 0 || utf8WellFormedBytes(text, at) != n) return false;
  at += n;
  return true;
}

}  // namespace

bool validUtf8Text(std::string_view text) {
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  uint32_t carry = 0;  // the byte at i ends a sequence of two begun before it
#if defined(__SSE2__)
  // Sixteen bytes at a time where they hold ASCII and sequences of two only (the
  // Latin letters with accents, Greek, Cyrillic); the others one character at a time.
  while (i + 16 <= n) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i kept = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')),
                                      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
    const __m128i control = _mm_or_si128(
        _mm_andnot_si128(kept, _mm_and_si128(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20)), _mm_cmpgt_epi8(v, _mm_set1_epi8(-1)))),
        _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F)));
    const auto high = uint32_t(_mm_movemask_epi8(v));
    const auto continuation = uint32_t(_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(char(0xC0)))));
    const __m128i fromC2 = _mm_sub_epi8(v, _mm_set1_epi8(char(0xC2)));
    const auto firstOfTwo =
        uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(fromC2, _mm_set1_epi8(0x1D)), fromC2)));
    if (_mm_movemask_epi8(control) == 0 && high == (continuation | firstOfTwo) &&
        continuation == (((firstOfTwo << 1) | carry) & 0xFFFF)) {
      carry = firstOfTwo >> 15;
      i += 16;
      continue;
    }
    size_t at = carry ? i - 1 : i;
    while (at < i + 16)
      if (!validStep(text, at)) return false;
    i = at;
    carry = 0;
  }
#endif
  for (size_t at = carry ? i - 1 : i; at < n;)
    if (!validStep(text, at)) return false;
  return true;
}

void findUnicodeWordsInUtf8(const UnicodeWords& w, std::string_view text, bool upperCaseCheck,
                            std::vector<LineHit>& out) {
  const Boundaries& b = boundaries();
  const ByteSet& starts = startingBytes(w)[upperCaseCheck];
  const PlaneClasses& plane = planeClasses();
  const StartsOf16 find = startsOf16();
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const size_t n = text.size();
  alignas(16) uint8_t tail[16];
  uint32_t after = 1;  // bit k: the character before s[o + k] is no letter
  for (size_t o = 0; o < n; o += 16) {
    const uint8_t* block = s + o;
    if (n - o < 16) {  // zeros begin no word and end none that matters
      std::memset(tail, 0, sizeof tail);
      std::memcpy(tail, block, n - o);
      block = tail;
    }
    after |= find(b.asciiStops, block) << 1;
    for (uint32_t odd = find(b.mayStop, block); odd; odd &= odd - 1) {
      const auto q = uint32_t(std::countr_zero(odd));
      const Decoded d = decodeAt(s, o + q);
      if (!classOf(d.c, plane).glued) after |= uint32_t(1) << (q + d.length);
    }
    for (uint32_t tried = find(starts, block) & after & 0xFFFF; tried; tried &= tried - 1)
      walkFromByte(w, s, n, o + size_t(std::countr_zero(tried)), upperCaseCheck, plane, out);
    after >>= 16;
  }
}

}  // namespace ms
