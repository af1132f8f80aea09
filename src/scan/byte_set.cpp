/*
 * Tests sixteen bytes at once against a ByteSet: bit k of the result is set when s[k] is in the
 * set. startsOf16 chooses the shuffle or the table loop once, by processor; both read all sixteen
 * bytes and give the same mask.
 */
#include "scan/byte_set.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace ms {
namespace {

uint32_t startsOf16ByTable(const ByteSet& set, const uint8_t* s) {
  uint32_t bits = 0;
  for (int k = 0; k < 16; ++k) bits |= uint32_t(set.has[s[k]]) << k;
  return bits;
}

#if defined(__x86_64__)
__attribute__((target("ssse3"))) uint32_t startsOf16ByShuffle(const ByteSet& set, const uint8_t* s) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i low = _mm_and_si128(v, nibble);
  // The 16-bit shift pulls in bits of the neighbouring byte, which the mask drops.
  const __m128i high = _mm_and_si128(_mm_srli_epi16(v, 4), nibble);
  const __m128i inLow = _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(set.lowHalf)), low);
  const __m128i inHigh = _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(set.highHalf)), low);
  const __m128i upperHalf = _mm_cmpgt_epi8(high, _mm_set1_epi8(7));
  const __m128i row = _mm_or_si128(_mm_andnot_si128(upperHalf, inLow), _mm_and_si128(upperHalf, inHigh));
  // The high nibble modulo 8 picks the bit to test in the row: 0x41 takes row 1 of lowHalf and bit
  // 4, value 16.
  const __m128i bit = _mm_shuffle_epi8(_mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128), high);
  const __m128i missing = _mm_cmpeq_epi8(_mm_and_si128(row, bit), _mm_setzero_si128());
  return uint32_t(~_mm_movemask_epi8(missing)) & 0xFFFF;
}
#endif

}  // namespace

StartsOf16 startsOf16() {
  static const StartsOf16 chosen = [] {
#if defined(__x86_64__)
    if (__builtin_cpu_supports("ssse3")) return &startsOf16ByShuffle;
#endif
    return &startsOf16ByTable;
  }();
  return chosen;
}

}  // namespace ms
