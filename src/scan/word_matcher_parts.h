#pragma once
// What the building and the matching of the search words share: the hash of a
// leading letter run, the keys of the filters, the wide filters, and a step down
// the trie.

#include <cstdint>
#include <cstddef>

#include "scan/word_matcher.h"

namespace ms::matcher {

inline uint64_t anchorHash(uint64_t prefix, uint32_t length) {
  return ((prefix ^ (uint64_t(length) << 56)) * 0x9E3779B97F4A7C15ull) >> 24;
}

// The lead filter's key of a run of `length` letters (at least one) whose first four
// bytes, the first in the low byte, are `fourBytes` as they stand: the run's first
// four letters folded, nothing past its end, and its length.
constexpr uint32_t kLeadLengthMultiplier = 0x9E3779B1u;
inline uint32_t leadKey(uint32_t fourBytes, size_t length) {
  const size_t held = length < 4 ? length : 4;
  const uint32_t kept = ~uint32_t(0) >> (32 - 8 * held);
  const auto capped = uint32_t(length < 63 ? length : 63);
  return (fourBytes & kept & 0xDFDFDFDFu) ^ capped * kLeadLengthMultiplier;
}

// Eight bytes as the words are folded, the first in the low byte: the lower-case
// letters to upper case (each byte, its top bit set, less 'a' keeps that bit from
// 'a' up, less '{' from '{' up), every other byte as it is.
inline uint64_t foldEight(uint64_t bytes) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  const uint64_t high = bytes | 0x80 * kOnes;
  const uint64_t lower = (high - 'a' * kOnes) & ~(high - '{' * kOnes) & ~bytes & 0x80 * kOnes;
  return bytes ^ (lower >> 2);
}

constexpr size_t kLeastBeginningBytes = 6, kMostBeginningBytes = 8;

// The first slot of a long word's beginning (folded, masked to beginningBytes).
inline uint64_t beginningSlot(const CompiledWords& c, uint64_t prefix) {
  return (prefix * HashedBitSet::kWideMultiplier) >> c.beginningNodeShift;
}

// The follows' key of a leading run: its first 8 letters and length as an anchor
// holds them, and the two bytes after it (folded, the first in the low byte).
inline uint32_t followKey(uint64_t prefix, uint32_t length, uint32_t twoBytes) {
  return uint32_t((prefix * 0xC2B2AE3D27D4EB4Full) >> 32) ^ (length << 16 | twoBytes);
}

// The starts among `starts` (bits of a window of 64 bytes whose bytes are at w, 68
// readable) whose run may pass the lead filter, a run that reaches the window's end
// whatever its bit; `carry`: the byte before the window is a letter. Null where the
// machine has no vectors for it.
using WideLeadFilter = uint64_t (*)(const CompiledWords& c, const unsigned char* w, uint64_t letters, uint64_t carry,
                                    uint64_t starts);
WideLeadFilter wideLeadFilterOfMachine();

// The starts among `starts` (as above, 72 bytes readable) whose first bytes, folded,
// may be among the beginnings. Null where the machine has no vectors for it.
using WideBeginningFilter = uint64_t (*)(const CompiledWords& c, const unsigned char* w, uint64_t starts);
WideBeginningFilter wideBeginningFilterOfMachine();

inline uint32_t childOf(const CompiledWords& c, uint32_t node, uint8_t byte) {
  for (uint32_t e = c.edgeStart[node], end = c.edgeStart[node + 1]; e < end; ++e)
    if (c.edgeByte[e] == byte) return c.edgeNode[e];
  return 0;
}

}  // namespace ms::matcher
