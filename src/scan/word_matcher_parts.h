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

inline uint32_t leadBit(const CompiledWords& c, uint64_t key) {
  return uint32_t((key * 0x9E3779B97F4A7C15ull) >> c.leadShift);
}

inline bool leadHas(const CompiledWords& c, uint32_t bit) { return (c.leadFilter[bit >> 6] >> (bit & 63)) & 1; }

inline uint32_t childOf(const CompiledWords& c, uint32_t node, uint8_t byte) {
  for (uint32_t e = c.edgeStart[node], end = c.edgeStart[node + 1]; e < end; ++e)
    if (c.edgeByte[e] == byte) return c.edgeNode[e];
  return 0;
}

}  // namespace ms::matcher
