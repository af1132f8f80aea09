#pragma once
// A coarse sieve of where a search word may begin, on every byte of 64 at once: the
// first three bytes of each position against those of the words' leading letter
// runs, by nibble lookups (a vector shuffle). Without the upper case check nearly
// every word of the text begins a letter run; taking them one by one to the exact
// filter costs more than this. A run it rejects holds none of the words; one it
// lets through still goes to the exact filter.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ms {

struct FirstLettersSieve {
  enum class Width : uint8_t { off, bytes16, bytes32 };  // off: not worth it, or no vector shuffle
  Width width = Width::off;
  // Bit k of low[j][x] and high[j][y]: a run of group k may have, as its byte j, a
  // byte whose low nibble is x and high nibble y. Both must hold, for each of the
  // three bytes, for some group.
  alignas(16) std::array<std::array<uint8_t, 16>, 3> low{};
  alignas(16) std::array<std::array<uint8_t, 16>, 3> high{};
};

// From the leading letter runs (folded to upper case) of the words; left off when it
// would let through too much of ordinary text to pay, or the processor lacks it.
FirstLettersSieve buildFirstLettersSieve(const std::vector<std::string_view>& leadingRuns);

// Bit i: a word's leading run may begin at s[i], for i < 64. s[0, 66) must be
// readable; only the first three bytes from each position are looked at.
uint64_t firstLettersMayMatch(const FirstLettersSieve& sieve, const unsigned char* s);

}  // namespace ms
