// The filters of a window's run starts, where the machine has AVX-512 with byte
// compress and byte permutes. The beginnings: 8 starts at a time, the bytes of each
// picked from the window, hashed, and the words of their bits gathered (which here,
// two bits a word of a set that outgrows the first level cache, beats the loads one
// by one). The leads: 16 at a time, the starts and the ends of their runs packed
// into lanes, four bytes of each start picked and hashed, and the bits looked up one
// by one (a gather waits longer than the loads of them, which do not wait for each
// other).

#include <bit>
#include <cstring>

#if defined(__x86_64__)
// GCC 12's AVX-512 headers leave the undefined vectors they start from uninitialised
// and then warn of it where they are inlined (fixed in GCC 13): only that warning, in
// this file of vector code alone.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#endif

#include "platform/vector_width.h"
#include "scan/word_matcher_parts.h"

namespace ms::matcher {
namespace {

#if defined(__x86_64__)
#define MS_WIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512dq,avx512vbmi,avx512vbmi2,bmi2")))

MS_WIDE_TARGET uint64_t leadStartsBy16(const CompiledWords& c, const unsigned char* w, uint64_t letters,
                                       uint64_t carry, uint64_t starts) {
  if (!starts) return 0;
  // Every run that begins in the window ends in it, at its last letter or at the
  // window's last byte; the end of a run begun before the window is dropped. The
  // ends of the runs among `starts` are picked out by their order.
  const uint64_t allStarts = letters & ~((letters << 1) | carry);
  uint64_t allEnds = letters & ~(letters >> 1);
  if (carry & letters & 1) allEnds &= allEnds - 1;
  const uint64_t ends = _pdep_u64(_pext_u64(starts, allStarts), allEnds);
  const __m512i iota = _mm512_set_epi8(63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45,
                                       44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26,
                                       25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6,
                                       5, 4, 3, 2, 1, 0);
  // Kept in registers: a store of 64 bytes read back 16 at a time waits on it.
  const __m512i at = _mm512_maskz_compress_epi8(starts, iota);
  const __m512i end = _mm512_maskz_compress_epi8(ends, iota);
  const __m512i low = _mm512_loadu_si512(w);
  const __m512i high = _mm512_maskz_loadu_epi8(0xF, w + 64);
  // Byte k of each lane: the lane's start byte, plus k.
  const __m512i spread = _mm512_set1_epi32(0x01010101);
  const __m512i step = _mm512_set1_epi32(0x03020100);
  const __m512i ones = _mm512_set1_epi32(-1);
  const __m512i four = _mm512_set1_epi32(4);
  const __m512i fold = _mm512_set1_epi32(int(0xDFDFDFDFu));
  const __m512i lengthMultiplier = _mm512_set1_epi32(int(kLeadLengthMultiplier));
  const __m512i multiplier = _mm512_set1_epi32(int(HashedBitSet::kMultiplier));
  const __m128i shift = _mm_cvtsi32_si128(int(c.leads.shift));
  const int count = std::popcount(starts);
  uint64_t kept = 0;
  for (int k = 0; k < count; k += 16) {
    const __m512i from = _mm512_add_epi8(iota, _mm512_set1_epi8(char(k)));
    const __m128i starting = _mm512_castsi512_si128(_mm512_permutexvar_epi8(from, at));
    const __m512i first = _mm512_cvtepu8_epi32(starting);
    const __m512i last = _mm512_cvtepu8_epi32(_mm512_castsi512_si128(_mm512_permutexvar_epi8(from, end)));
    const __m512i length = _mm512_add_epi32(_mm512_sub_epi32(last, first), _mm512_set1_epi32(1));
    const __m512i picks = _mm512_add_epi32(_mm512_mullo_epi32(first, spread), step);
    const __m512i bytes = _mm512_permutex2var_epi8(low, picks, high);
    const __m512i held = _mm512_min_epu32(length, four);
    const __m512i inRun = _mm512_srlv_epi32(ones, _mm512_slli_epi32(_mm512_sub_epi32(four, held), 3));
    const __m512i capped = _mm512_min_epu32(length, _mm512_set1_epi32(63));
    const __m512i key = _mm512_xor_si512(_mm512_and_si512(_mm512_and_si512(bytes, inRun), fold),
                                         _mm512_mullo_epi32(capped, lengthMultiplier));
    alignas(64) uint32_t bits[16];
    alignas(16) uint8_t positions[16];
    _mm512_store_si512(bits, _mm512_srl_epi32(_mm512_mullo_epi32(key, multiplier), shift));
    _mm_store_si128(reinterpret_cast<__m128i*>(positions), starting);
    const int lanesHere = count - k < 16 ? count - k : 16;
    for (int j = 0; j < lanesHere; ++j) kept |= uint64_t(c.leads.hasBit(bits[j])) << positions[j];
  }
  // A run that reaches the window's end is measured once found.
  if (letters >> 63) {
    const uint64_t others = ~letters;
    kept |= starts & (uint64_t(1) << (others ? 64 - std::countl_zero(others) : 0));
  }
  return kept;
}

// Eight starts a step, each in a lane of 64 bits: its 8 bytes picked from the window,
// made case-blind, hashed, and the word of its two bits gathered. The lanes' bits are put back at their starts
// at the end, by their order.
MS_WIDE_TARGET uint64_t beginningStartsBy8(const CompiledWords& c, const unsigned char* w, uint64_t starts) {
  if (!starts) return 0;
  const __m512i iota = _mm512_set_epi8(63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45,
                                       44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26,
                                       25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6,
                                       5, 4, 3, 2, 1, 0);
  const __m512i at = _mm512_maskz_compress_epi8(starts, iota);
  const __m512i low = _mm512_loadu_si512(w);
  const __m512i high = _mm512_maskz_loadu_epi8(0xFF, w + 64);
  // Byte k of lane j: the number of lane j; then the place of its start, plus k.
  const __m512i laneOfByte = _mm512_set_epi64(0x0707070707070707, 0x0606060606060606, 0x0505050505050505,
                                              0x0404040404040404, 0x0303030303030303, 0x0202020202020202,
                                              0x0101010101010101, 0);
  const __m512i step = _mm512_set1_epi64(0x0706050403020100);
  const __m512i multiplier = _mm512_set1_epi64(int64_t(HashedBitSet::kWideMultiplier));
  const __m128i shift = _mm_cvtsi32_si128(int(c.beginnings.wideShift()));
  const __m128i shiftOfSecond = _mm_cvtsi32_si128(int(c.beginnings.wideShift() - 6));
  const __m512i caseBlind = _mm512_set1_epi64(int64_t(c.caseBlindMask));
  const __m512i bitInWord = _mm512_set1_epi64(63);
  const __m512i one = _mm512_set1_epi64(1);
  const long long* words = reinterpret_cast<const long long*>(c.beginnings.words.data());
  const int count = std::popcount(starts);
  uint64_t passed = 0;
  for (int k = 0; k < count; k += 8) {
    const __m512i from = _mm512_add_epi8(laneOfByte, _mm512_set1_epi8(char(k)));
    const __m512i picks = _mm512_add_epi8(_mm512_permutexvar_epi8(from, at), step);
    const __m512i bytes = _mm512_and_si512(_mm512_permutex2var_epi8(low, picks, high), caseBlind);
    const __m512i hash = _mm512_mullo_epi64(bytes, multiplier);
    const __m512i bit = _mm512_srl_epi64(hash, shift);
    const __m512i second = _mm512_and_si512(_mm512_srl_epi64(hash, shiftOfSecond), bitInWord);
    const __m512i word = _mm512_i64gather_epi64(_mm512_srli_epi64(bit, 6), words, 8);
    const __m512i both = _mm512_and_si512(_mm512_srlv_epi64(word, _mm512_and_si512(bit, bitInWord)),
                                          _mm512_srlv_epi64(word, second));
    const __mmask8 held = _mm512_test_epi64_mask(both, one);
    passed |= uint64_t(held) << k;
  }
  return _pdep_u64(passed, starts);
}

bool wideMachine() {
  return vectorWidthAllowed(VectorWidth::bits512) && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vbmi") &&
         __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("bmi2");
}
#endif

}  // namespace

WideBeginningFilter wideBeginningFilterOfMachine() {
#if defined(__x86_64__)
  if (wideMachine()) return &beginningStartsBy8;
#endif
  return nullptr;
}

WideLeadFilter wideLeadFilterOfMachine() {
#if defined(__x86_64__)
  if (wideMachine()) return &leadStartsBy16;
#endif
  return nullptr;
}

}  // namespace ms::matcher
