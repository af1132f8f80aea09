#pragma once
// What the building and the matching of the search words share: the hash of a
// leading letter run, the bit filter, and a step down the trie.

#include <cstdint>
#include <cstddef>

#include "scan/word_matcher.h"

namespace ms::matcher {

inline uint64_t anchorHash(uint64_t prefix, uint32_t length) {
  return ((prefix ^ (uint64_t(length) << 56)) * 0x9E3779B97F4A7C15ull) >> 24;
}

// Bit (min(length, 15), first letter, second letter); `twoBytes` holds the first two
// bytes of the run, the first in the low byte, in either case.
inline unsigned filterBit(uint64_t twoBytes, size_t length) {
  const size_t capped = length < 15 ? length : 15;
  return unsigned(capped << 10) | unsigned((twoBytes & 31) << 5) | unsigned((twoBytes >> 8) & 31);
}

inline bool filterHas(const CompiledWords& c, unsigned bit) { return (c.runFilter[bit >> 6] >> (bit & 63)) & 1; }

inline uint32_t childOf(const CompiledWords& c, uint32_t node, uint8_t byte) {
  for (uint32_t e = c.edgeStart[node], end = c.edgeStart[node + 1]; e < end; ++e)
    if (c.edgeByte[e] == byte) return c.edgeNode[e];
  return 0;
}

}  // namespace ms::matcher
