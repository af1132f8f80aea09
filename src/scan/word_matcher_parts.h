#pragma once
// What the building and the matching of the search words share: the hash of a
// leading letter run, the lead filter, and a step down the trie.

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
inline uint64_t leadKey(uint32_t fourBytes, size_t length) {
  const size_t held = length < 4 ? length : 4;
  const auto kept = uint32_t(~uint64_t(0) >> (64 - 8 * held));
  const uint64_t capped = length < 63 ? length : 63;
  return uint64_t(fourBytes & kept & 0xDFDFDFDFu) | capped << 32;
}

// The follows' key of a leading run: its first 8 letters and length as an anchor
// holds them, and the two bytes after it (folded, the first in the low byte).
inline uint64_t followKey(uint64_t prefix, uint32_t length, uint32_t twoBytes) {
  return (prefix * 0xC2B2AE3D27D4EB4Full) ^ (uint64_t(length) << 16 | twoBytes);
}

inline uint32_t childOf(const CompiledWords& c, uint32_t node, uint8_t byte) {
  for (uint32_t e = c.edgeStart[node], end = c.edgeStart[node + 1]; e < end; ++e)
    if (c.edgeByte[e] == byte) return c.edgeNode[e];
  return 0;
}

}  // namespace ms::matcher
