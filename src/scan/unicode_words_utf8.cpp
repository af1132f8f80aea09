// The search of UTF-8 text in its bytes. Most of it is letters, and a word can only
// begin after a character that is none: the places after a blank or a sign of ASCII,
// or after the few characters beyond ASCII whose first byte says they may be no
// letter, are found sixteen bytes at a time, and only there is a character decoded.

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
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

// Where a word can begin, with the check off and on: at a character of ASCII whose
// upper case begins a word or at the first byte of a longer one that may; for a
// character of two bytes (most letters with accents, Greek, Cyrillic) only where its
// second byte is that of such a character too.
struct StartingBytes {
  ByteSet single;   // of ASCII, and first bytes of three and four
  ByteSet firstOfTwo;
  ByteSet secondOfTwo;
};

// The first two bytes of ASCII that a word can begin with, as written, and the first
// bytes that begin a word of one character: most places tried are passed over on a
// bit of these.
struct AsciiPairs {
  std::array<uint64_t, 128 * 128 / 64> pairs{};
  std::array<bool, 128> alone{};
  bool mayBegin(uint8_t first, uint8_t second) const {
    return alone[first] || (pairs[(size_t(first) * 128 + second) / 64] >> (second % 64)) & 1;
  }
};

AsciiPairs asciiPairsOf(const UnicodeWords& w) {
  AsciiPairs out;
  const PlaneClasses& plane = planeClasses();
  for (const std::u32string& word : w.words) {
    if (word.empty()) continue;
    for (size_t b = 0; b < 128; ++b) {
      if (plane.upper[b] != word[0]) continue;
      if (word.size() == 1) out.alone[b] = true;
      else
        for (size_t c = 0; c < 128; ++c)
          if (plane.upper[c] == word[1]) out.pairs[(b * 128 + c) / 64] |= uint64_t(1) << (c % 64);
    }
  }
  return out;
}

// Those of the words startingBytes was last asked for, on this thread.
AsciiPairs& keptAsciiPairs() {
  thread_local AsciiPairs pairs;
  return pairs;
}

const std::array<StartingBytes, 2>& startingBytes(const UnicodeWords& w) {
  struct Kept {
    uint64_t words = 0;
    std::array<StartingBytes, 2> starts{};
  };
  thread_local Kept kept;
  if (kept.words == w.id) return kept.starts;
  kept.words = w.id;
  kept.starts = {};
  keptAsciiPairs() = asciiPairsOf(w);
  std::vector<bool> firstOfWord(0x10000);
  for (uint32_t e = w.edgeStart[0]; e < w.edgeStart[1]; ++e)
    if (w.edges[e].character < 0x10000) firstOfWord[w.edges[e].character] = true;
  const PlaneClasses& plane = planeClasses();
  for (char32_t c = 0; c < 0x10000; ++c) {
    const CharacterClass k = classOf(c, plane);
    if (!firstOfWord[k.upper]) continue;
    for (StartingBytes& set : kept.starts) {
      if (&set == &kept.starts[1] && k.lowerCase) continue;
      if (c < 0x80) {
        set.single.add(uint8_t(c));
      } else if (c < 0x800) {
        set.firstOfTwo.add(uint8_t(utf8LeadOf(c)));
        set.secondOfTwo.add(uint8_t(0x80 | (c & 0x3F)));
      } else {
        set.single.add(uint8_t(utf8LeadOf(c)));
      }
    }
  }
  // A character beyond the plane upper-cases into the plane for all the search knows.
  for (StartingBytes& set : kept.starts)
    for (uint8_t lead = 0xF0; lead <= 0xF4; ++lead) set.single.add(lead);
  return kept.starts;
}

constexpr size_t kSets = 5;
using Sets = std::array<const ByteSet*, kSets>;
using Masks = std::array<uint64_t, kSets>;

// The bits of the bytes of s[0, 64) in each set.
using MasksOf64 = void (*)(const Sets&, const uint8_t*, Masks&);

void masksOf64ByTable(const Sets& sets, const uint8_t* s, Masks& out) {
  for (size_t k = 0; k < kSets; ++k) {
    uint64_t bits = 0;
    for (int i = 0; i < 64; ++i) bits |= uint64_t(sets[k]->has[s[i]]) << i;
    out[k] = bits;
  }
}

#if defined(__x86_64__)
// As startsOf16ByShuffle (scan/byte_set.cpp), the nibbles split once for the three.
__attribute__((target("ssse3"))) void masksOf64ByShuffle(const Sets& sets, const uint8_t* s, Masks& out) {
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i bits = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
  __m128i lowHalf[kSets], highHalf[kSets];
  for (size_t k = 0; k < kSets; ++k) {
    lowHalf[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(sets[k]->lowHalf));
    highHalf[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(sets[k]->highHalf));
  }
  out = {};
  for (int i = 0; i < 64; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i low = _mm_and_si128(v, nibble);
    const __m128i high = _mm_and_si128(_mm_srli_epi16(v, 4), nibble);
    const __m128i upperHalf = _mm_cmpgt_epi8(high, _mm_set1_epi8(7));
    const __m128i bit = _mm_shuffle_epi8(bits, high);
    for (size_t k = 0; k < kSets; ++k) {
      const __m128i row = _mm_or_si128(_mm_andnot_si128(upperHalf, _mm_shuffle_epi8(lowHalf[k], low)),
                                       _mm_and_si128(upperHalf, _mm_shuffle_epi8(highHalf[k], low)));
      const __m128i missing = _mm_cmpeq_epi8(_mm_and_si128(row, bit), _mm_setzero_si128());
      out[k] |= uint64_t(~uint32_t(_mm_movemask_epi8(missing)) & 0xFFFF) << i;
    }
  }
}

// The same 32 bytes at a time; the sign of a byte picks its table half.
__attribute__((target("avx2"))) void masksOf64ByAvx2(const Sets& sets, const uint8_t* s, Masks& out) {
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i bits = _mm256_broadcastsi128_si256(_mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128));
  __m256i lowHalf[kSets], highHalf[kSets];
  for (size_t k = 0; k < kSets; ++k) {
    lowHalf[k] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(sets[k]->lowHalf)));
    highHalf[k] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(sets[k]->highHalf)));
  }
  out = {};
  for (int i = 0; i < 64; i += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i low = _mm256_and_si256(v, nibble);
    const __m256i bit = _mm256_shuffle_epi8(bits, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
    for (size_t k = 0; k < kSets; ++k) {
      const __m256i row =
          _mm256_blendv_epi8(_mm256_shuffle_epi8(lowHalf[k], low), _mm256_shuffle_epi8(highHalf[k], low), v);
      const __m256i missing = _mm256_cmpeq_epi8(_mm256_and_si256(row, bit), _mm256_setzero_si256());
      out[k] |= uint64_t(~uint32_t(_mm256_movemask_epi8(missing))) << i;
    }
  }
}
#endif

std::atomic<Utf8Width>& utf8Width() {
  static std::atomic<Utf8Width> width{widestUtf8Width()};
  return width;
}

MasksOf64 masksOf64() {
  switch (utf8Width().load(std::memory_order_relaxed)) {
#if defined(__x86_64__)
    case Utf8Width::bytes32: return &masksOf64ByAvx2;
    case Utf8Width::bytes16: return &masksOf64ByShuffle;
#endif
    default: return &masksOf64ByTable;
  }
}

// Records every word that begins at p, as walkFrom does on a decoded line.
void walkFromByte(const UnicodeWords& w, const uint8_t* s, size_t n, size_t p, bool upperCaseCheck,
                  const PlaneClasses& plane, const AsciiPairs& pairs, std::vector<LineHit>& out) {
  if (s[p] < 0x80 && p + 1 < n && s[p + 1] < 0x80 && !pairs.mayBegin(s[p], s[p + 1])) return;
  const Decoded d = decodeAt(s, p);
  const CharacterClass k = classOf(d.c, plane);
  if (upperCaseCheck && k.lowerCase) return;
  // `next` is the character after the ones matched, at `at`.
  size_t at = p + d.length;
  Decoded next{};
  CharacterClass nextClass{};
  auto step = [&] {
    if (at >= n) return false;
    next = decodeAt(s, at);
    nextClass = classOf(next.c, plane);
    return true;
  };
  bool more = step();
  if (!mayBeginWith(w, k.upper, nextClass.upper, more)) return;
  const size_t first = out.size();
  for (uint32_t node = childOf(w, 0, k.upper); node != 0;) {
    if ((!more || !nextClass.glued) && w.outputStart[node] != w.outputStart[node + 1])
      for (uint32_t o = w.outputStart[node]; o < w.outputStart[node + 1]; ++o) out.push_back({uint32_t(p), w.outputs[o]});
    if (!more) break;
    node = childOf(w, node, nextClass.upper);
    at += next.length;
    more = step();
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

namespace {

// Of 64 bytes: the controls that are no TAB, CR or LF and DEL; the high bytes; the
// bytes that continue a sequence; the first bytes of a sequence of two.
struct Utf8Bits {
  uint64_t control = 0, high = 0, continuation = 0, firstOfTwo = 0;
};
using Utf8BitsOf64 = Utf8Bits (*)(const uint8_t*);

#if defined(__SSE2__)
Utf8Bits utf8BitsBySse2(const uint8_t* p) {
  Utf8Bits b;
  for (int k = 0; k < 64; k += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    const __m128i kept = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')),
                                      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
    const __m128i odd = _mm_or_si128(
        _mm_andnot_si128(kept, _mm_and_si128(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20)), _mm_cmpgt_epi8(v, _mm_set1_epi8(-1)))),
        _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F)));
    const __m128i fromC2 = _mm_sub_epi8(v, _mm_set1_epi8(char(0xC2)));
    b.control |= uint64_t(uint32_t(_mm_movemask_epi8(odd))) << k;
    b.high |= uint64_t(uint32_t(_mm_movemask_epi8(v))) << k;
    b.continuation |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(char(0xC0)))))) << k;
    b.firstOfTwo |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(fromC2, _mm_set1_epi8(0x1D)), fromC2))))
                    << k;
  }
  return b;
}
#endif

#if defined(__x86_64__)
__attribute__((target("avx2"))) Utf8Bits utf8BitsByAvx2(const uint8_t* p) {
  Utf8Bits b;
  for (int k = 0; k < 64; k += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + k));
    const __m256i kept =
        _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\t')),
                        _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\r')), _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n'))));
    const __m256i belowBlank =
        _mm256_and_si256(_mm256_cmpgt_epi8(_mm256_set1_epi8(0x20), v), _mm256_cmpgt_epi8(v, _mm256_set1_epi8(-1)));
    const __m256i odd = _mm256_or_si256(_mm256_andnot_si256(kept, belowBlank), _mm256_cmpeq_epi8(v, _mm256_set1_epi8(0x7F)));
    const __m256i fromC2 = _mm256_sub_epi8(v, _mm256_set1_epi8(char(0xC2)));
    const __m256i two = _mm256_cmpeq_epi8(_mm256_min_epu8(fromC2, _mm256_set1_epi8(0x1D)), fromC2);
    b.control |= uint64_t(uint32_t(_mm256_movemask_epi8(odd))) << k;
    b.high |= uint64_t(uint32_t(_mm256_movemask_epi8(v))) << k;
    b.continuation |= uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpgt_epi8(_mm256_set1_epi8(char(0xC0)), v)))) << k;
    b.firstOfTwo |= uint64_t(uint32_t(_mm256_movemask_epi8(two))) << k;
  }
  return b;
}
#endif

Utf8BitsOf64 utf8BitsOf64() {
  switch (utf8Width().load(std::memory_order_relaxed)) {
#if defined(__x86_64__)
    case Utf8Width::bytes32: return &utf8BitsByAvx2;
    case Utf8Width::bytes16: return &utf8BitsBySse2;
#endif
    default: return nullptr;
  }
}

// UTF-8 checked 64 bytes at a time from its start: where they hold ASCII and sequences
// of two only (the Latin letters with accents, Greek, Cyrillic) by their bits, the
// others one character at a time.
class Utf8Check {
 public:
  explicit Utf8Check(std::string_view text) : text_(text) {}

  // Bytes [o, o + 64), o the next multiple of 64; `b` their bits.
  bool block(size_t o, const Utf8Bits& b) {
    if (b.control == 0 && b.high == (b.continuation | b.firstOfTwo) &&
        b.continuation == ((b.firstOfTwo << 1) | carry_)) {
      carry_ = b.firstOfTwo >> 63;
      resume_ = o + 64 - carry_;
      return !(carry_ && o + 64 == text_.size());  // not cut at the end
    }
    return rest(o);
  }
  // The same one character at a time, to the end of the block or of the text.
  bool rest(size_t o) {
    size_t at = resume_;
    for (const size_t end = std::min(o + 64, text_.size()); at < end;)
      if (!validStep(text_, at)) return false;
    carry_ = at > o + 64 ? (uint64_t(1) << (at - o - 64)) - 1 : 0;
    resume_ = at;
    return true;
  }

 private:
  std::string_view text_;
  uint64_t carry_ = 0;  // bits of the bytes at the next block's start that end a sequence checked
  size_t resume_ = 0;   // where the next character to check begins
};

}  // namespace

Utf8Width widestUtf8Width() {
#if defined(__x86_64__)
  if (__builtin_cpu_supports("avx2")) return Utf8Width::bytes32;
  if (__builtin_cpu_supports("ssse3")) return Utf8Width::bytes16;
#endif
  return Utf8Width::scalar;
}

void setUtf8Width(Utf8Width width) { utf8Width().store(width); }

bool validUtf8Text(std::string_view text) {
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  Utf8Check check(text);
  const Utf8BitsOf64 bitsOf = utf8BitsOf64();
  size_t o = 0;
  for (; o + 64 <= text.size(); o += 64)
    if (!(bitsOf ? check.block(o, bitsOf(p + o)) : check.rest(o))) return false;
  return o == text.size() || check.rest(o);
}

bool findUnicodeWordsInUtf8(const UnicodeWords& w, std::string_view text, bool upperCaseCheck,
                            std::vector<LineHit>& out) {
  const Boundaries& b = boundaries();
  const StartingBytes& starts = startingBytes(w)[upperCaseCheck];
  const AsciiPairs& pairs = keptAsciiPairs();
  const Sets sets = {&b.asciiStops, &b.mayStop, &starts.single, &starts.firstOfTwo, &starts.secondOfTwo};
  const PlaneClasses& plane = planeClasses();
  const MasksOf64 masksOf = masksOf64();
  const Utf8BitsOf64 bitsOf = utf8BitsOf64();
  Utf8Check check(text);
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const size_t n = text.size();
  alignas(16) uint8_t tail[64];
  uint64_t after = 1;  // bit k: the character before s[o + k] is no letter
  uint64_t afterNext = 0;  // the same for the block after
  for (size_t o = 0; o < n; o += 64) {
    const uint8_t* block = s + o;
    if (n - o < 64) {  // zeros begin no word and end none that matters
      std::memset(tail, 0, sizeof tail);
      std::memcpy(tail, block, n - o);
      block = tail;
    }
    // Each block is checked before it is searched; a character of two bytes at its
    // end is decoded before the next is, from bytes that are there.
    if (!(bitsOf && block != tail ? check.block(o, bitsOf(block)) : check.rest(o))) return false;
    Masks m;
    masksOf(sets, block, m);
    after |= m[0] << 1;
    afterNext = m[0] >> 63;
    for (uint64_t odd = m[1]; odd; odd &= odd - 1) {
      const auto q = uint32_t(std::countr_zero(odd));
      const Decoded d = decodeAt(s, o + q);
      if (classOf(d.c, plane).glued) continue;
      const uint32_t next = q + d.length;
      if (next < 64) after |= uint64_t(1) << next;
      else afterNext |= uint64_t(1) << (next - 64);
    }
    // The second byte of the last of the block is the next block's: let it through.
    const uint64_t twoBytes = m[3] & ((m[4] >> 1) | uint64_t(1) << 63);
    for (uint64_t tried = (m[2] | twoBytes) & after; tried; tried &= tried - 1)
      walkFromByte(w, s, n, o + size_t(std::countr_zero(tried)), upperCaseCheck, plane, pairs, out);
    after = afterNext;
  }
  return true;
}

}  // namespace ms
