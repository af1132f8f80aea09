#pragma once
// A set of bytes looked up many at a time (scan/utf8_block_bits.h): the places in a
// text where a word may begin, or where a byte asks for a closer look, are few, and
// only they are visited.

#include <array>
#include <cstdint>

namespace ms {

// The set as two tables, by low nibble, of the bits of the high nibbles 0-7 and 8-15
// in it: a vector shuffle each looks up sixteen bytes at once.
struct ByteSet {
  std::array<bool, 256> has{};
  alignas(16) uint8_t lowHalf[16] = {};
  alignas(16) uint8_t highHalf[16] = {};

  void add(uint8_t b) {
    has[b] = true;
    (b < 0x80 ? lowHalf : highHalf)[b & 15] |= uint8_t(1u << ((b >> 4) & 7));
  }
};

}  // namespace ms
