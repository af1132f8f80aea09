/*
 * Turns text into 64-bit masks, one block of 64 bytes at a time, bit i standing for byte i: which
 * bytes belong to given byte sets, and which ones lead or continue a UTF-8 character. The same
 * work is written for 16, 32 and 64 byte vectors, and one process-wide width, first set from what
 * the processor offers, decides which version runs. Callers ask for a function pointer and then
 * run it over their blocks; at scalar width they get nullptr and must go another way. Counting
 * characters needs no such check, as it falls back to a byte loop by itself.
 */
#include "scan/utf8_block_bits.h"

#include <atomic>

#if defined(__x86_64__)
// GCC 12's AVX-512 headers leave the undefined vectors they start from uninitialised
// and then warn of it where they are inlined (fixed in GCC 13).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/vector_width.h"
#include "scan/unicode_words.h"

namespace ms {
namespace {

// The width lives in a function-local static, so it is worked out on first use and is ready even
// for a caller that runs during static initialisation.
std::atomic<Utf8Width>& utf8Width() {
  static std::atomic<Utf8Width> width{widestUtf8Width()};
  return width;
}

}  // namespace

// Tries the widest first and falls through. The two wider widths need both the leave of
// vectorWidthAllowed and the processor's support; 16 bytes depends on SSSE3 alone, because the
// nibble lookup is a byte shuffle that plain SSE2 lacks.
Utf8Width widestUtf8Width() {
#if defined(__x86_64__)
  if (vectorWidthAllowed(VectorWidth::bits512) && __builtin_cpu_supports("avx512bw")) return Utf8Width::bytes64;
  if (vectorWidthAllowed(VectorWidth::bits256) && __builtin_cpu_supports("avx2")) return Utf8Width::bytes32;
  if (__builtin_cpu_supports("ssse3")) return Utf8Width::bytes16;
#endif
  return Utf8Width::scalar;
}

// The width is stored unchecked: one above what the processor supports would end in an illegal
// instruction. Function pointers fetched earlier keep the width they were fetched at.
void setUtf8Width(Utf8Width width) { utf8Width().store(width); }

}  // namespace ms

namespace ms::utf8_blocks {
namespace {

// Which half of the bytes each set holds (see Sets): a lookup by vector shuffle gives
// zero for a byte whose top bit is set, so a set of one half takes one shuffle.
enum class Half { low, high, both };
// In the order of the sets in Sets. An entry that is too narrow loses members silently: a byte of
// 0x80 or above in a set marked low is never reported, since the high table is not consulted for
// it.
constexpr std::array<Half, kSets> kHalves = {Half::low, Half::high, Half::both, Half::high, Half::high, Half::high};
constexpr std::array<Half, 2> kCellHalves = {Half::both, Half::both};

template <size_t N>
using SetsOf = std::array<const ByteSet*, N>;

#if defined(__x86_64__)
// Where the bits of each block go: `masks(j)`, N of them, and `utf8(j)` of block j.
struct ToBlockBits {
  BlockBits* out;
  uint64_t* masks(size_t j) const { return out[j].sets.data(); }
  Utf8Bits* utf8(size_t j) const { return &out[j].utf8; }
};
// Set masks without UTF-8 bits. The null from utf8() is never dereferenced, because this target is
// paired with kUtf8 false.
struct ToCellBits {
  CellBits* out;
  uint64_t* masks(size_t j) const { return out[j].sets.data(); }
  Utf8Bits* utf8(size_t) const { return nullptr; }
};
// The reverse case: UTF-8 bits without sets. It is used with N = 0, so the loop that would write
// through the null masks() runs zero times.
struct ToUtf8Bits {
  Utf8Bits* out;
  uint64_t* masks(size_t) const { return nullptr; }
  Utf8Bits* utf8(size_t j) const { return out + j; }
};

// Sixteen bytes at a time: a byte's low nibble picks its row of a half's table, its
// high nibble the bit. The tables are loaded once for all the blocks.
template <size_t N, std::array<Half, N> kH, bool kUtf8, class Out>
__attribute__((target("ssse3"))) void bitsBy16(const SetsOf<N>& sets, const uint8_t* s, size_t blocks, Out to) {
  const __m128i nibble = _mm_set1_epi8(0x0F);
  // The bit is 1 << (high nibble & 7). 0x41 and 0xC1 therefore both give 16, and the separate
  // tables for the two halves tell them apart: 0x41 is a member when lowHalf[1] has bit 16, 0xC1
  // when highHalf[1] has it.
  const __m128i bits = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
  const __m128i top = _mm_set1_epi8(char(0x80));
  // One element more than needed, so that N = 0 does not declare an array of no elements.
  __m128i lowHalf[N + 1], highHalf[N + 1];
  for (size_t k = 0; k < N; ++k) {
    // An aligned load: the half tables of a ByteSet must lie on 16-byte boundaries, or this
    // faults.
    lowHalf[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(sets[k]->lowHalf));
    highHalf[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(sets[k]->highHalf));
  }
  for (size_t j = 0; j < blocks; ++j, s += 64) {
    uint64_t masks[N + 1] = {};
    Utf8Bits b;
    __m128i odd = _mm_setzero_si128();
    for (int i = 0; i < 64; i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      const __m128i flipped = _mm_xor_si128(v, top);
      // There is no shift by bytes, so the 16-bit shift drags bits of the neighbouring byte into
      // the upper nibble. The mask clears them; a stray top bit would make the shuffle return
      // zero.
      const __m128i bit = _mm_shuffle_epi8(bits, _mm_and_si128(_mm_srli_epi16(v, 4), nibble));
#pragma GCC unroll 8
      for (size_t k = 0; k < N; ++k) {
        __m128i row = _mm_setzero_si128();
        // The shuffle looks only at the low four bits and the top bit of each index, so v needs no
        // masking. Flipping the top bit makes the high half readable in the same way and turns the
        // low half into zeros, so the two rows can be joined with OR.
        if (kH[k] != Half::high) row = _mm_shuffle_epi8(lowHalf[k], v);
        if (kH[k] != Half::low) row = _mm_or_si128(row, _mm_shuffle_epi8(highHalf[k], flipped));
        const __m128i missing = _mm_cmpeq_epi8(_mm_and_si128(row, bit), _mm_setzero_si128());
        // The comparison marks the bytes that are not members, hence the complement. It also sets
        // the bits above the sixteen, which must be cut off before the shift or they would spill
        // into the next pieces of the mask.
        masks[k] |= uint64_t(~uint32_t(_mm_movemask_epi8(missing)) & 0xFFFF) << i;
      }
      if (!kUtf8) continue;
      const __m128i kept = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')),
                                        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
      // Bytes compare as signed here, so 0x80 to 0xFF are negative and pass the test for below
      // 0x20; the second comparison with -1 takes them out again. TAB, CR and LF are ordinary
      // text, while 0x7F counts as a control byte.
      const __m128i control = _mm_or_si128(
          _mm_andnot_si128(kept, _mm_and_si128(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20)), _mm_cmpgt_epi8(v, _mm_set1_epi8(-1)))),
          _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F)));
      // Lead bytes that the simple patterns of two and three bytes do not settle: 0xC0 and 0xC1
      // (overlong), 0xF0 and up (four bytes or invalid), and 0xE0 and 0xED, whose second byte has
      // a narrower range. Valid text can hold some of these, so odd does not mean malformed.
      const __m128i badLead = _mm_or_si128(
          _mm_or_si128(_mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(char(0xFE))), _mm_set1_epi8(char(0xC0))),
                       _mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8(char(0xF0))), v)),
          _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(char(0xE0))), _mm_cmpeq_epi8(v, _mm_set1_epi8(char(0xED)))));
      odd = _mm_or_si128(odd, _mm_or_si128(control, badLead));
      const auto high = uint32_t(_mm_movemask_epi8(v));
      // As signed values 0x80 to 0xBF are the lowest of all, so one comparison finds the
      // continuation bytes and leaves ASCII out.
      const auto continuation = uint32_t(_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(char(0xC0)))));
      // Signed, ASCII is also greater than 0xDF, so the result is cut down to bytes with the top
      // bit set. Bytes from 0xF0 on land here too, but they have marked the block as odd.
      const uint32_t three = uint32_t(_mm_movemask_epi8(_mm_cmpgt_epi8(v, _mm_set1_epi8(char(0xDF))))) & high;
      b.high |= uint64_t(high) << i;
      b.continuation |= uint64_t(continuation) << i;
      b.firstOfThree |= uint64_t(three) << i;
      // What remains is 0xC0 to 0xDF. For the bytes C3 A9, high has both bits, firstOfTwo the
      // first and continuation the second.
      b.firstOfTwo |= uint64_t(high & ~continuation & ~three) << i;
    }
    for (size_t k = 0; k < N; ++k) to.masks(j)[k] = masks[k];
    if (kUtf8) {
      // One flag for the whole block, gathered over its four vectors; it does not tell which byte
      // was odd.
      b.odd = _mm_movemask_epi8(odd) != 0;
      *to.utf8(j) = b;
    }
  }
}

// The bits of 32 bytes (in the low halves); `odd` gathers the odd bytes.
__attribute__((target("avx2"))) inline Utf8Bits utf8BitsBy32(__m256i v, __m256i& odd) {
  const __m256i kept =
      _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\t')),
                      _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\r')), _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n'))));
  // The same signed range test as in the 16-byte version, with the operands swapped because AVX2
  // compares bytes only for greater and equal.
  const __m256i belowBlank =
      _mm256_and_si256(_mm256_cmpgt_epi8(_mm256_set1_epi8(0x20), v), _mm256_cmpgt_epi8(v, _mm256_set1_epi8(-1)));
  const __m256i control = _mm256_or_si256(_mm256_andnot_si256(kept, belowBlank), _mm256_cmpeq_epi8(v, _mm256_set1_epi8(0x7F)));
  const __m256i badLead = _mm256_or_si256(
      _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_and_si256(v, _mm256_set1_epi8(char(0xFE))), _mm256_set1_epi8(char(0xC0))),
                      _mm256_cmpeq_epi8(_mm256_max_epu8(v, _mm256_set1_epi8(char(0xF0))), v)),
      _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(char(0xE0))), _mm256_cmpeq_epi8(v, _mm256_set1_epi8(char(0xED)))));
  odd = _mm256_or_si256(odd, _mm256_or_si256(control, badLead));
  Utf8Bits b;
  // The cast to uint32_t comes before the widening to 64 bits. The mask is a signed int, and with
  // byte 31 set it would be sign-extended, filling the upper half that the caller ORs with the
  // second vector's bits.
  b.high = uint32_t(_mm256_movemask_epi8(v));
  b.continuation = uint32_t(_mm256_movemask_epi8(_mm256_cmpgt_epi8(_mm256_set1_epi8(char(0xC0)), v)));
  b.firstOfThree = uint32_t(_mm256_movemask_epi8(_mm256_cmpgt_epi8(v, _mm256_set1_epi8(char(0xDF))))) & b.high;
  b.firstOfTwo = b.high & ~b.continuation & ~b.firstOfThree;
  return b;
}

template <size_t N, std::array<Half, N> kH, bool kUtf8, class Out>
__attribute__((target("avx2"))) void bitsBy32(const SetsOf<N>& sets, const uint8_t* s, size_t blocks, Out to) {
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i bits = _mm256_broadcastsi128_si256(_mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128));
  const __m256i top = _mm256_set1_epi8(char(0x80));
  __m256i lowHalf[N + 1], highHalf[N + 1];
  for (size_t k = 0; k < N; ++k) {
    // The 32-byte shuffle works within each 16-byte lane, so both lanes need their own copy of the
    // table.
    lowHalf[k] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(sets[k]->lowHalf)));
    highHalf[k] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(sets[k]->highHalf)));
  }
  for (size_t j = 0; j < blocks; ++j, s += 64) {
    uint64_t masks[N + 1] = {};
    Utf8Bits b;
    __m256i odd = _mm256_setzero_si256();
    for (int i = 0; i < 64; i += 32) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
      const __m256i flipped = _mm256_xor_si256(v, top);
      const __m256i bit = _mm256_shuffle_epi8(bits, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
#pragma GCC unroll 8
      for (size_t k = 0; k < N; ++k) {
        __m256i row = _mm256_setzero_si256();
        if (kH[k] != Half::high) row = _mm256_shuffle_epi8(lowHalf[k], v);
        if (kH[k] != Half::low) row = _mm256_or_si256(row, _mm256_shuffle_epi8(highHalf[k], flipped));
        const __m256i missing = _mm256_cmpeq_epi8(_mm256_and_si256(row, bit), _mm256_setzero_si256());
        // Complemented while still 32 bits wide, so the upper half stays zero until the second
        // vector, at i = 32, is shifted into it.
        masks[k] |= uint64_t(~uint32_t(_mm256_movemask_epi8(missing))) << i;
      }
      if (!kUtf8) continue;
      const Utf8Bits half = utf8BitsBy32(v, odd);
      b.high |= half.high << i;
      b.continuation |= half.continuation << i;
      b.firstOfTwo |= half.firstOfTwo << i;
      b.firstOfThree |= half.firstOfThree << i;
    }
    for (size_t k = 0; k < N; ++k) to.masks(j)[k] = masks[k];
    if (kUtf8) {
      b.odd = !_mm256_testz_si256(odd, odd);
      *to.utf8(j) = b;
    }
  }
}

#define MS_WIDE_TARGET __attribute__((target("avx512f,avx512bw")))

// Sixteen bytes in each lane (the masked form: the plain one starts from an
// undefined vector).
MS_WIDE_TARGET inline __m512i inEachLane(const uint8_t* sixteen) {
  return _mm512_maskz_broadcast_i32x4(__mmask16(0xFFFF), _mm_load_si128(reinterpret_cast<const __m128i*>(sixteen)));
}

template <size_t N, std::array<Half, N> kH, bool kUtf8, class Out>
MS_WIDE_TARGET void bitsBy64(const SetsOf<N>& sets, const uint8_t* s, size_t blocks, Out to) {
  // Unsigned here, so the last bit is written 128 where the narrower versions need -128 for a
  // signed char; the bit pattern is the same.
  alignas(16) static constexpr uint8_t kBits[16] = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
  const __m512i bits = inEachLane(kBits);
  __m512i lowHalf[N + 1], highHalf[N + 1];
  for (size_t k = 0; k < N; ++k) {
    lowHalf[k] = inEachLane(sets[k]->lowHalf);
    highHalf[k] = inEachLane(sets[k]->highHalf);
  }
  for (size_t j = 0; j < blocks; ++j, s += 64) {
    const __m512i v = _mm512_loadu_si512(s);
    const __m512i flipped = _mm512_xor_si512(v, _mm512_set1_epi8(char(0x80)));
    const __m512i bit = _mm512_shuffle_epi8(bits, _mm512_and_si512(_mm512_srli_epi16(v, 4), _mm512_set1_epi8(0x0F)));
#pragma GCC unroll 8
    for (size_t k = 0; k < N; ++k) {
      __m512i row = _mm512_setzero_si512();
      if (kH[k] != Half::high) row = _mm512_shuffle_epi8(lowHalf[k], v);
      if (kH[k] != Half::low) row = _mm512_or_si512(row, _mm512_shuffle_epi8(highHalf[k], flipped));
      // The test yields a set bit for each member directly, without a complement. One vector is a
      // whole block, so the mask goes straight to the output with no pieces to join.
      to.masks(j)[k] = _mm512_test_epi8_mask(row, bit);
    }
    if (!kUtf8) continue;
    const __mmask64 kept = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\t')) |
                           _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\r')) | _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\n'));
    // AVX-512 has unsigned byte comparisons, so bytes from 0x80 on are not below 0x20 and need no
    // second test.
    const __mmask64 control =
        (_mm512_cmplt_epu8_mask(v, _mm512_set1_epi8(0x20)) & ~kept) | _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(0x7F));
    const __mmask64 badLead =
        _mm512_cmpeq_epi8_mask(_mm512_and_si512(v, _mm512_set1_epi8(char(0xFE))), _mm512_set1_epi8(char(0xC0))) |
        _mm512_cmpge_epu8_mask(v, _mm512_set1_epi8(char(0xF0))) | _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(char(0xE0))) |
        _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(char(0xED)));
    // Reached only when kUtf8 is true, which is what makes the pointer from utf8() fit to
    // dereference.
    Utf8Bits& b = *to.utf8(j);
    b.odd = (control | badLead) != 0;
    b.high = _mm512_movepi8_mask(v);
    b.continuation = _mm512_cmplt_epi8_mask(v, _mm512_set1_epi8(char(0xC0)));
    // Compared unsigned, so ASCII stays out and no cut with high is needed, unlike in the narrower
    // versions.
    b.firstOfThree = _mm512_cmpge_epu8_mask(v, _mm512_set1_epi8(char(0xE0)));
    b.firstOfTwo = b.high & ~b.continuation & ~b.firstOfThree;
  }
}

// These wrappers fix the template arguments and give the three widths one signature, so that a
// single function pointer type can stand for them.
void blockBitsBy16(const Sets& sets, const uint8_t* s, size_t blocks, BlockBits* out) {
  bitsBy16<kSets, kHalves, true>(sets, s, blocks, ToBlockBits{out});
}
void blockBitsBy32(const Sets& sets, const uint8_t* s, size_t blocks, BlockBits* out) {
  bitsBy32<kSets, kHalves, true>(sets, s, blocks, ToBlockBits{out});
}
void blockBitsBy64(const Sets& sets, const uint8_t* s, size_t blocks, BlockBits* out) {
  bitsBy64<kSets, kHalves, true>(sets, s, blocks, ToBlockBits{out});
}
// The order of the two sets is the order of the masks in CellBits: sets[0] is for letters, sets[1]
// for starts.
void cellBitsBy16(const ByteSet& letters, const ByteSet& starts, const uint8_t* s, size_t blocks, CellBits* out) {
  bitsBy16<2, kCellHalves, false>({&letters, &starts}, s, blocks, ToCellBits{out});
}
void cellBitsBy32(const ByteSet& letters, const ByteSet& starts, const uint8_t* s, size_t blocks, CellBits* out) {
  bitsBy32<2, kCellHalves, false>({&letters, &starts}, s, blocks, ToCellBits{out});
}
void cellBitsBy64(const ByteSet& letters, const ByteSet& starts, const uint8_t* s, size_t blocks, CellBits* out) {
  bitsBy64<2, kCellHalves, false>({&letters, &starts}, s, blocks, ToCellBits{out});
}

// With no sets, the same template computes the UTF-8 bits alone, for exactly one block: 64 bytes
// at p must be readable.
Utf8Bits utf8BitsBy16(const uint8_t* p) {
  Utf8Bits b;
  bitsBy16<0, std::array<Half, 0>{}, true>({}, p, 1, ToUtf8Bits{&b});
  return b;
}
Utf8Bits utf8BitsBy32(const uint8_t* p) {
  Utf8Bits b;
  bitsBy32<0, std::array<Half, 0>{}, true>({}, p, 1, ToUtf8Bits{&b});
  return b;
}
Utf8Bits utf8BitsBy64(const uint8_t* p) {
  Utf8Bits b;
  bitsBy64<0, std::array<Half, 0>{}, true>({}, p, 1, ToUtf8Bits{&b});
  return b;
}
// The bits of the 16 and 32 bytes at s that begin a character.
__attribute__((target("sse2"))) inline uint32_t startsOf16(const char* s) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  // A character begins at each byte that is not a continuation byte. The complement also sets the
  // upper 16 bits, which would be counted if they were left in.
  return ~uint32_t(_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(char(0xC0))))) & 0xFFFF;
}
__attribute__((target("avx2"))) inline uint64_t startsOf32(const char* s) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
  return uint64_t(~uint32_t(_mm256_movemask_epi8(_mm256_cmpgt_epi8(_mm256_set1_epi8(char(0xC0)), v))));
}

// Each counts from s[i] on, whole vectors at a time, and then the last bytes in a
// vector that ends at s[size] (its bytes before s[i] not counted) when the text is as
// long as one: no byte at a time for text a vector covers. i ends at size then.
__attribute__((target("sse2,popcnt"))) size_t charactersBy16(const char* s, size_t size, size_t& i) {
  size_t count = 0;
  for (; i + 16 <= size; i += 16) count += size_t(__builtin_popcount(startsOf16(s + i)));
  if (i < size && size >= 16) {
    // With size 20, the loop stops at i = 16 and this vector covers bytes 4 to 19. Shifting by 16
    // - 4 = 12 drops the bits of bytes 4 to 15, counted already, and leaves those of 16 to 19.
    count += size_t(__builtin_popcount(startsOf16(s + size - 16) >> (16 - (size - i))));
    i = size;
  }
  return count;
}

__attribute__((target("avx2,popcnt"))) size_t charactersBy32(const char* s, size_t size, size_t& i) {
  size_t count = 0;
  for (; i + 32 <= size; i += 32) count += size_t(__builtin_popcountll(startsOf32(s + i)));
  if (i < size && size >= 32) {
    count += size_t(__builtin_popcountll(startsOf32(s + size - 32) >> (32 - (size - i))));
    i = size;
  }
  // Bytes are left only when the text is shorter than 32, and then i is still 0. Text of 16 to 31
  // bytes is finished by the narrower version; shorter text comes back with i unmoved for the
  // caller's byte loop.
  return i < size ? count + charactersBy16(s, size, i) : count;
}

// The last bytes by a masked load, which reads nothing past s[size].
__attribute__((target("avx512f,avx512bw,popcnt"))) size_t charactersBy64(const char* s, size_t size, size_t& i) {
  size_t count = 0;
  for (; i + 64 <= size; i += 64) {
    const __m512i v = _mm512_loadu_si512(s + i);
    count += size_t(__builtin_popcountll(~_mm512_cmplt_epi8_mask(v, _mm512_set1_epi8(char(0xC0)))));
  }
  // The guard also protects the mask below: with nothing left the shift would be by 64, which is
  // undefined.
  if (i < size) {
    // One bit for each byte left: with 3 left the shift is 61 and the mask is 0b111.
    const __mmask64 in = ~uint64_t(0) >> (64 - (size - i));
    const __m512i v = _mm512_maskz_loadu_epi8(in, s + i);
    // The bytes masked out are loaded as zeros, which look like ASCII and would each count as a
    // character, so the result is cut with the mask again.
    count += size_t(__builtin_popcountll(~_mm512_cmplt_epi8_mask(v, _mm512_set1_epi8(char(0xC0))) & in));
    i = size;
  }
  return count;
}
#endif

}  // namespace

// Counts the bytes that are not continuation bytes and checks nothing: in malformed text a stray
// lead byte counts as one and a stray continuation byte as none. The width affects speed, not the
// result, so a relaxed load is enough.
size_t characterCount(const char* s, size_t size) {
  size_t i = 0, count = 0;
  switch (utf8Width().load(std::memory_order_relaxed)) {
#if defined(__x86_64__)
    case Utf8Width::bytes64: count = charactersBy64(s, size, i); break;
    case Utf8Width::bytes32: count = charactersBy32(s, size, i); break;
    case Utf8Width::bytes16: count = charactersBy16(s, size, i); break;
#endif
    default: break;
  }
  // Finishes from wherever the vectors stopped: the whole text at scalar width, text shorter than
  // 16 bytes at the two middle widths, nothing after the 64-byte version.
  for (; i < size; ++i) count += (uint8_t(s[i]) & 0xC0) != 0x80;
  return count;
}

// Set membership without vectors, by one table lookup per byte, so it works at scalar width too.
// It fills the masks alone, not the UTF-8 bits, and reads a full 64 bytes at s.
void masksOf64ByTable(const Sets& sets, const uint8_t* s, Masks& out) {
  for (size_t k = 0; k < kSets; ++k) {
    uint64_t bits = 0;
    for (int i = 0; i < 64; ++i) bits |= uint64_t(sets[k]->has[s[i]]) << i;
    out[k] = bits;
  }
}

// A null result means scalar width, so the caller must test it before calling. The pointer can be
// kept for many blocks, which saves choosing the width for each of them.
BlockBitsOf64 blockBitsOf64() {
  switch (utf8Width().load(std::memory_order_relaxed)) {
#if defined(__x86_64__)
    case Utf8Width::bytes64: return &blockBitsBy64;
    case Utf8Width::bytes32: return &blockBitsBy32;
    case Utf8Width::bytes16: return &blockBitsBy16;
#endif
    default: return nullptr;
  }
}

// Null at scalar width, as with blockBitsOf64; masksOf64ByTable does not replace it directly,
// since that takes the full Sets rather than two single sets.
CellBitsOf64 cellBitsOf64() {
  switch (utf8Width().load(std::memory_order_relaxed)) {
#if defined(__x86_64__)
    case Utf8Width::bytes64: return &cellBitsBy64;
    case Utf8Width::bytes32: return &cellBitsBy32;
    case Utf8Width::bytes16: return &cellBitsBy16;
#endif
    default: return nullptr;
  }
}

// Null at scalar width here too. The function returned handles one block per call and returns its
// bits by value, where the other two take a block count and an output array.
Utf8BitsOf64 utf8BitsOf64() {
  switch (utf8Width().load(std::memory_order_relaxed)) {
#if defined(__x86_64__)
    case Utf8Width::bytes64: return &utf8BitsBy64;
    case Utf8Width::bytes32: return &utf8BitsBy32;
    case Utf8Width::bytes16: return &utf8BitsBy16;
#endif
    default: return nullptr;
  }
}

}  // namespace ms::utf8_blocks
