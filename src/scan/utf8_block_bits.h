#pragma once
// What the search of UTF-8 in its bytes (and of the cells of a single-byte page) asks
// of each 64 bytes, at the width in force (setUtf8Width): which of six byte sets each
// byte is in, and the bits the check of UTF-8 looks at, from one load of the bytes.

#include <array>
#include <cstddef>
#include <cstdint>

#include "scan/byte_set.h"

namespace ms::utf8_blocks {

// [0] holds bytes of ASCII alone; [1], [3], [4] and [5] bytes beyond ASCII alone; [2]
// either.
constexpr size_t kSets = 6;
using Sets = std::array<const ByteSet*, kSets>;
using Masks = std::array<uint64_t, kSets>;

// Of 64 bytes: the high bytes; those that continue a sequence; the first bytes of a
// sequence of two (C0 to DF) and of three or more (E0 on); and whether any is odd: a
// control but TAB, CR and LF, DEL, a byte no UTF-8 holds (C0, C1, F5 on), or the first
// of a sequence whose second byte needs a look (E0, ED, F0 to F4).
struct Utf8Bits {
  uint64_t high = 0, continuation = 0, firstOfTwo = 0, firstOfThree = 0;
  bool odd = false;
};

struct BlockBits {
  Masks sets{};
  Utf8Bits utf8;
};

// Both, of each of `blocks` blocks of 64 bytes from s, into out[0, blocks); null at
// the scalar width.
using BlockBitsOf64 = void (*)(const Sets&, const uint8_t* s, size_t blocks, BlockBits* out);
BlockBitsOf64 blockBitsOf64();

// Of the cells of a single-byte page: its letters, and the cells a word can begin with.
struct CellBits {
  std::array<uint64_t, 2> sets{};
  uint64_t letters() const { return sets[0]; }
  uint64_t starts() const { return sets[1]; }
};
using CellBitsOf64 = void (*)(const ByteSet& letters, const ByteSet& starts, const uint8_t* s, size_t blocks,
                              CellBits* out);
CellBitsOf64 cellBitsOf64();  // null at the scalar width

// The sets alone, a byte at a time.
void masksOf64ByTable(const Sets& sets, const uint8_t* s, Masks& out);

// The UTF-8 bits alone; null at the scalar width.
using Utf8BitsOf64 = Utf8Bits (*)(const uint8_t*);
Utf8BitsOf64 utf8BitsOf64();

// The characters of UTF-8 bytes: those that continue none, counted at the width in
// force.
size_t characterCount(const char* s, size_t size);

}  // namespace ms::utf8_blocks
