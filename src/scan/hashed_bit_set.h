#pragma once
// A set of 32-bit (or 64-bit) keys held as one bit each at a hash of the key: a key
// that was added is always found, another now and then. Sized to what a first level
// cache holds, a test is a multiply and a load, in vector lanes as well. One set
// holds keys of one width.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ms {

struct HashedBitSet {
  std::vector<uint64_t> words;
  unsigned shift = 32;  // the bit is the top bits of the hash, below this

  // Room for `keys` keys at 32 bits a key (one in 32 other keys is found), from 8 KB
  // to 32 KB; with none, one word that finds nothing.
  void sizeFor(size_t keys) {
    unsigned bits = 16;
    while (bits < 18 && (size_t(1) << bits) < keys * 32) ++bits;
    if (keys == 0) bits = 1;
    words.assign(std::max<size_t>(1, (size_t(1) << bits) / 64), 0);
    shift = 32 - bits;
  }
  static constexpr uint32_t kMultiplier = 0x85EBCA77u;
  uint32_t bitOf(uint32_t key) const { return (key * kMultiplier) >> shift; }
  bool hasBit(uint32_t bit) const { return (words[bit >> 6] >> (bit & 63)) & 1; }
  bool has(uint32_t key) const { return hasBit(bitOf(key)); }
  void add(uint32_t key) { addBit(bitOf(key)); }

  // A 64-bit key is two bits of one word, both from its hash: the word and the first
  // bit from the top bits, the second bit from the 6 below them. One word is loaded,
  // and another key is found about as often as the square of the share of bits set.
  static constexpr uint64_t kWideMultiplier = 0x9E3779B97F4A7C15ull;
  unsigned wideShift() const { return shift + 32; }
  bool hasWide(uint64_t key) const {
    const uint64_t hash = key * kWideMultiplier;
    const auto bit = uint32_t(hash >> wideShift());
    const uint64_t word = words[bit >> 6];
    return (word >> (bit & 63)) & (word >> ((hash >> (wideShift() - 6)) & 63)) & 1;
  }
  void addWide(uint64_t key) {
    const uint64_t hash = key * kWideMultiplier;
    const auto bit = uint32_t(hash >> wideShift());
    addBit(bit);
    addBit((bit & ~63u) | uint32_t((hash >> (wideShift() - 6)) & 63));
  }

  void addBit(uint32_t bit) { words[bit >> 6] |= uint64_t(1) << (bit & 63); }
};

}  // namespace ms
