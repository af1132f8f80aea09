#pragma once
// The stop scan of a reading block: one bit a byte for the bytes that stop a stretch
// of line bytes (the line end, a NUL, a Ctrl-Z), made a vector at a time, and the
// ways the reads find the next stop in those bits.

#include <bit>
#include <cstddef>
#include <cstdint>

#include "platform/vector_width.h"

namespace ms {

// How a block is scanned for its stops. `best` is the fastest this machine has
// within the vector width allowed; the others exist so that tests can hold each one against
// the line rule whatever machine they run on.
enum class StopScan { best, avx512, avx2, sse2, bytes };

// Bit k of stops[k / 64] is set when p[k] stops a stretch of line bytes: `lineEnd`,
// a NUL or a Ctrl-Z. Bit n is set as a sentinel; later bits are clear. Reads whole
// 64-byte chunks, up to 63 bytes past n, which the caller's buffer must hold.
using MarkStops = void (*)(const char* p, size_t n, char lineEnd, uint64_t* stops);

// The scan asked for, or null when this build or machine lacks it (`best` is null).
MarkStops markStopsFor(StopScan scan);
// The fastest scan this machine has in vectors no wider than `widest`.
StopScan fastestStopScan(VectorWidth widest);
// The fastest scan within the vector width allowed (MAILSIFT_VECTOR_WIDTH), chosen
// once.
MarkStops bestMarkStops();

// The positions of the stops in words [from / 64, last] of `stops`, from bit `from`
// of the first word on, into `out` (which has room for 8 past them); returns the end
// of the list.
using ListStops = uint32_t* (*)(const uint64_t* stops, size_t from, size_t last, uint32_t* out);
ListStops bestListStops();

// The first stop at or after `from` (at most the sentinel). Two words are looked at
// without a branch, which covers nearly every line.
inline size_t nextStop(const uint64_t* stops, size_t from) {
  size_t i = from / 64;
  uint64_t w0 = stops[i] & (~uint64_t(0) << (from % 64));
  uint64_t w1 = stops[i + 1];
  // w0 when it has a stop, else w1 and 64 more, by masks: a branch here would be
  // mispredicted on every other line.
  uint64_t second = uint64_t(0) - uint64_t(w0 == 0);
  uint64_t w = w0 | (w1 & second);
  if (w == 0) [[unlikely]] {
    i += 2;
    while (!stops[i]) ++i;
    return i * 64 + size_t(std::countr_zero(stops[i]));
  }
  return i * 64 + (second & 64) + size_t(std::countr_zero(w));
}

// How many NUL bytes begin p[0, n), 32 bytes a step: a sparse file or a tail of
// zeros passes at memory speed, not at a stop a byte.
size_t zeroRun(const char* p, size_t n);

}  // namespace ms
