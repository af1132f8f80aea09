#pragma once
// A set of 64-bit keys held as one bit each at a hash of the key: a key that was
// added is always found, another now and then. Sized to what a first level cache
// holds, a test is a multiply and a load.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ms {

struct HashedBitSet {
  std::vector<uint64_t> words;
  unsigned shift = 64;  // the bit is the top bits of the hash, below this

  // Room for `keys` keys at 32 bits a key (one in 32 other keys is found), from 8 KB
  // to 32 KB; empty when there are none.
  void sizeFor(size_t keys) {
    unsigned bits = 16;
    while (bits < 18 && (size_t(1) << bits) < keys * 32) ++bits;
    words.assign(keys == 0 ? 0 : (size_t(1) << bits) / 64, 0);
    shift = 64 - bits;
  }
  uint32_t bitOf(uint64_t key) const { return uint32_t((key * 0x9E3779B97F4A7C15ull) >> shift); }
  bool hasBit(uint32_t bit) const { return (words[bit >> 6] >> (bit & 63)) & 1; }
  bool has(uint64_t key) const { return hasBit(bitOf(key)); }
  void add(uint64_t key) {
    const uint32_t bit = bitOf(key);
    words[bit >> 6] |= uint64_t(1) << (bit & 63);
  }
};

}  // namespace ms
