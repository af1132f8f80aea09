#pragma once
// A set of bytes looked up sixteen at a time: the places in a text where a word may
// begin, or where a byte asks for a closer look, are few, and only they are visited.

#include <array>
#include <cstdint>

namespace ms {

// The set as two tables, by low nibble, of the bits of the high nibbles 0-7 and 8-15
// in it: a shuffle each looks up sixteen bytes at once.
struct ByteSet {
  std::array<bool, 256> has{};
  alignas(16) uint8_t lowHalf[16] = {};
  alignas(16) uint8_t highHalf[16] = {};

  void add(uint8_t b) {
    has[b] = true;
    (b < 0x80 ? lowHalf : highHalf)[b & 15] |= uint8_t(1u << ((b >> 4) & 7));
  }
};

// Bits of the bytes of s[0, 16) in the set.
using StartsOf16 = uint32_t (*)(const ByteSet&, const uint8_t*);

// The fastest way this machine has.
StartsOf16 startsOf16();

}  // namespace ms
