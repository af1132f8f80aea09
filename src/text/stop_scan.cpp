/*
 * Turns a block of bytes into a bitmap of its stops and the bitmap into a list of positions, with
 * several versions of each step for different processors. The scans differ only in how they
 * compare bytes: each makes one 64-bit word per 64 bytes and hands the bitmap to the same
 * finishing step, so their results agree. The choosers test the processor before handing out a
 * version that needs special instructions, and the best of each kind is picked once and kept. A
 * separate helper measures runs of NUL bytes.
 */
#include "text/stop_scan.h"

#include <cstring>
#include <initializer_list>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ms {
namespace {

constexpr char kCtrlZ = 26;

// Drops the bits of bytes loaded past n and sets the sentinel. With n = 70 the sentinel is bit 6
// of word 1: bits 0 to 5 stay, higher ones go, and word 2 becomes 0. The array therefore needs n /
// 64 + 2 words; nextStop may load that last one.
void finishStops(size_t n, uint64_t* stops) {
  uint64_t sentinel = uint64_t(1) << (n % 64);
  stops[n / 64] = (stops[n / 64] & (sentinel - 1)) | sentinel;
  stops[n / 64 + 1] = 0;
}

void markStopsBytes(const char* p, size_t n, char lineEnd, uint64_t* stops) {
  // Runs through word n / 64 even when n is a multiple of 64, because the sentinel's word must be
  // written before finishStops reads it.
  for (size_t w = 0; w <= n / 64; ++w) {
    const char* chunk = p + w * 64;
    uint64_t bits = 0;
    for (int k = 0; k < 64; ++k)
      if (chunk[k] == lineEnd || chunk[k] == 0 || chunk[k] == kCtrlZ) bits |= uint64_t(1) << k;
    stops[w] = bits;
  }
  finishStops(n, stops);
}

#if defined(__SSE2__)
void markStopsSse2(const char* p, size_t n, char lineEnd, uint64_t* stops) {
  const __m128i end = _mm_set1_epi8(lineEnd);
  const __m128i nul = _mm_setzero_si128();
  const __m128i ctrlZ = _mm_set1_epi8(kCtrlZ);
  for (size_t w = 0; w <= n / 64; ++w) {
    const char* chunk = p + w * 64;
    uint64_t bits = 0;
    for (int q = 0; q < 4; ++q) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk + 16 * q));
      __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, end), _mm_cmpeq_epi8(v, nul)),
                                 _mm_cmpeq_epi8(v, ctrlZ));
      bits |= uint64_t(uint32_t(_mm_movemask_epi8(hit))) << (16 * q);
    }
    stops[w] = bits;
  }
  finishStops(n, stops);
}
#endif

#if defined(__x86_64__)
__attribute__((target("avx2"))) void markStopsAvx2(const char* p, size_t n, char lineEnd,
                                                    uint64_t* stops) {
  const __m256i end = _mm256_set1_epi8(lineEnd);
  const __m256i nul = _mm256_setzero_si256();
  const __m256i ctrlZ = _mm256_set1_epi8(kCtrlZ);
  for (size_t w = 0; w <= n / 64; ++w) {
    uint64_t bits = 0;
    for (int h = 0; h < 2; ++h) {
      __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + w * 64 + 32 * h));
      __m256i hit = _mm256_or_si256(
          _mm256_or_si256(_mm256_cmpeq_epi8(v, end), _mm256_cmpeq_epi8(v, nul)),
          _mm256_cmpeq_epi8(v, ctrlZ));
      // The mask comes back as a signed int; without the uint32_t step a hit at byte 31 would
      // spread ones over the upper half of the word.
      bits |= uint64_t(uint32_t(_mm256_movemask_epi8(hit))) << (32 * h);
    }
    stops[w] = bits;
  }
  finishStops(n, stops);
}
#endif

#if defined(__x86_64__)
// One mask of 64 bytes a compare: no movemask, no shifts.
__attribute__((target("avx512bw"))) void markStopsAvx512(const char* p, size_t n, char lineEnd, uint64_t* stops) {
  const __m512i end = _mm512_set1_epi8(lineEnd);
  const __m512i ctrlZ = _mm512_set1_epi8(kCtrlZ);
  for (size_t w = 0; w <= n / 64; ++w) {
    const __m512i v = _mm512_loadu_si512(p + w * 64);
    // testn of v with itself sets the bit of each zero byte, so NUL needs no vector of its own.
    stops[w] = _mm512_cmpeq_epi8_mask(v, end) | _mm512_testn_epi8_mask(v, v) | _mm512_cmpeq_epi8_mask(v, ctrlZ);
  }
  finishStops(n, stops);
}
#endif

uint32_t* listStopsPlain(const uint64_t* stops, size_t from, size_t last, uint32_t* out) {
  // Clears the bits before `from` in its word: from = 70 keeps word 1 from bit 6 up.
  uint64_t bits = stops[from / 64] & (~uint64_t(0) << (from % 64));
  for (size_t w = from / 64;;) {
    for (; bits; bits &= bits - 1) *out++ = uint32_t(w * 64) + uint32_t(std::countr_zero(bits));
    if (++w > last) return out;
    bits = stops[w];
  }
}

#if defined(__x86_64__)
// A few positions a word are written whether the word holds them or not (tzcnt of
// no bits is 64), so that how many it holds costs no branch.
__attribute__((target("popcnt,bmi"))) uint32_t* listStopsBmi(const uint64_t* stops, size_t from, size_t last,
                                                              uint32_t* out) {
  uint64_t bits = stops[from / 64] & (~uint64_t(0) << (from % 64));
  for (size_t w = from / 64;;) {
    const uint32_t base = uint32_t(w * 64);
    const int count = int(_mm_popcnt_u64(bits));
    for (int k = 0; k < 4; ++k) {
      out[k] = base + uint32_t(_tzcnt_u64(bits));
      bits = _blsr_u64(bits);
    }
    for (int k = 4; k < count; ++k) {
      out[k] = base + uint32_t(_tzcnt_u64(bits));
      bits = _blsr_u64(bits);
    }
    // Moves on by the real count, so the next word overwrites the surplus. Stops at bits 3 and 10
    // of word 1 write 67, 74, 128, 128, and out advances by 2. After the last word the surplus
    // lies past the returned end, within the spare room the caller gives.
    out += count;
    if (++w > last) return out;
    bits = stops[w];
  }
}
#endif

}  // namespace

MarkStops markStopsFor(StopScan scan) {
  switch (scan) {
    case StopScan::best:
      return nullptr;
    case StopScan::avx512:
    case StopScan::avx2:
#if defined(__x86_64__)
      __builtin_cpu_init();
      if (scan == StopScan::avx512) return __builtin_cpu_supports("avx512bw") ? markStopsAvx512 : nullptr;
      return __builtin_cpu_supports("avx2") ? markStopsAvx2 : nullptr;
#else
      return nullptr;
#endif
    case StopScan::sse2:
#if defined(__SSE2__)
      return markStopsSse2;
#else
      return nullptr;
#endif
    case StopScan::bytes:
      return markStopsBytes;
  }
  return nullptr;
}

StopScan fastestStopScan(VectorWidth widest) {
  // A null from markStopsFor means this machine or build lacks the scan, so the choice falls to
  // the next narrower one.
  if (widest >= VectorWidth::bits512 && markStopsFor(StopScan::avx512)) return StopScan::avx512;
  if (widest >= VectorWidth::bits256 && markStopsFor(StopScan::avx2)) return StopScan::avx2;
  return markStopsFor(StopScan::sse2) ? StopScan::sse2 : StopScan::bytes;
}

MarkStops bestMarkStops() {
  static const MarkStops best = [] {
    VectorWidth widest = VectorWidth::bits128;
    // Widest first, so the first width allowed wins; with neither allowed, 128 bits stands.
    for (const VectorWidth width : {VectorWidth::bits512, VectorWidth::bits256}) {
      if (vectorWidthAllowed(width)) {
        widest = width;
        break;
      }
    }
    return markStopsFor(fastestStopScan(widest));
  }();
  return best;
}

ListStops bestListStops() {
  static const ListStops best = [] {
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi")) return listStopsBmi;
#endif
    return listStopsPlain;
  }();
  return best;
}

// How many NUL bytes begin p[0, n), 32 bytes a step: a sparse file or a tail of
// zeros passes at memory speed, not at a stop a byte.
size_t zeroRun(const char* p, size_t n) {
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    uint64_t w[4];
    std::memcpy(w, p + i, sizeof w);
    // Leaves the exact end to the byte loop below: with 40 zeros before other bytes, one step
    // passes 32 and the loop counts the last 8.
    if ((w[0] | w[1] | w[2] | w[3]) != 0) break;
  }
  while (i < n && p[i] == 0) ++i;
  return i;
}

}  // namespace ms
