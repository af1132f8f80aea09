// The first letters sieve: its tables from the leading runs, and the sieve itself with
// SSSE3 or AVX2 shuffles, whichever the processor has.

#include "scan/first_letters_sieve.h"

#include <algorithm>
#include <tuple>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/vector_width.h"

namespace ms {
namespace {

constexpr int kGroups = 8;  // one bit of a byte each
// Above this share of all three-letter beginnings let through (the words of ordinary
// text, being like names, pass a few times as often), the sieve costs more than the
// runs it takes away from the exact filter.
constexpr double kMostLetThrough = 0.1;

using Beginning = std::tuple<uint8_t, uint8_t, uint8_t>;  // 0: any byte (the run is shorter)

void allow(FirstLettersSieve& t, int j, uint8_t byte, uint8_t bit) {
  if (byte == 0) {
    for (int x = 0; x < 16; ++x) {
      t.low[j][x] |= bit;
      t.high[j][x] |= bit;
    }
    return;
  }
  // A letter in either case: the lower case differs only in the high nibble.
  t.low[j][byte & 15] |= bit;
  t.high[j][byte >> 4] |= bit;
  t.high[j][(byte | 0x20) >> 4] |= bit;
}

bool lets(const FirstLettersSieve& t, const uint8_t (&bytes)[3]) {
  uint8_t groups = 0xFF;
  for (int j = 0; j < 3; ++j) groups &= t.low[j][bytes[j] & 15] & t.high[j][bytes[j] >> 4];
  return groups != 0;
}

// The bits set in a 16-bit mask, inline: the builtin is a library call where the
// build does not assume the popcount instruction, and an ifunc clone of it does not
// load under every sanitizer.
constexpr unsigned bitsSet16(uint16_t mask) {
  unsigned x = mask;
  x = x - ((x >> 1) & 0x5555u);
  x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
  x = (x + (x >> 4)) & 0x0F0Fu;
  return (x + (x >> 8)) & 0x1Fu;
}
static_assert(bitsSet16(0) == 0 && bitsSet16(0xFFFF) == 16 && bitsSet16(0x8001) == 2 && bitsSet16(0x07FE) == 10);

// The nibbles one group lets through for each of the three bytes, in upper case:
// low nibbles, and high ones (bit 4 and 5, or every byte).
struct GroupNibbles {
  std::array<uint16_t, 3> low{};
  std::array<uint8_t, 3> high{};
  std::array<bool, 3> any{};

  void add(const Beginning& beginning) {
    const uint8_t bytes[3] = {std::get<0>(beginning), std::get<1>(beginning), std::get<2>(beginning)};
    for (int j = 0; j < 3; ++j) {
      any[j] = any[j] || bytes[j] == 0;
      low[j] |= uint16_t(1u << (bytes[j] & 15));
      high[j] |= uint8_t(1u << (bytes[j] >> 4));
    }
  }
  // How many three-letter beginnings the group lets through: A to O have the high
  // nibble 4 and low 1 to 15, P to Z high 5 and low 0 to 10.
  uint64_t volume() const {
    uint64_t v = 1;
    for (int j = 0; j < 3; ++j)
      v *= any[j] ? 26 : ((high[j] >> 4) & 1) * bitsSet16(uint16_t(low[j] & 0xFFFE)) +
                             ((high[j] >> 5) & 1) * bitsSet16(uint16_t(low[j] & 0x07FF));
    return v;
  }
};

// The share of the three-letter beginnings, in any case, that the sieve lets through.
double letThrough(const FirstLettersSieve& t) {
  int passed = 0;
  for (uint8_t a = 'A'; a <= 'Z'; ++a)
    for (uint8_t b = 'A'; b <= 'Z'; ++b)
      for (uint8_t c = 'A'; c <= 'Z'; ++c) {
        const uint8_t bytes[3] = {a, b, c};
        passed += lets(t, bytes);
      }
  return passed / double(26 * 26 * 26);
}

FirstLettersSieve::Width vectorWidth() {
#if defined(__x86_64__)
  if (vectorWidthAllowed(VectorWidth::bits256) && __builtin_cpu_supports("avx2"))
    return FirstLettersSieve::Width::bytes32;
  if (__builtin_cpu_supports("ssse3")) return FirstLettersSieve::Width::bytes16;
#endif
  return FirstLettersSieve::Width::off;
}

#if defined(__x86_64__)
__attribute__((target("ssse3"))) inline __m128i groupsOf16(const FirstLettersSieve& t, int j,
                                                            const unsigned char* s) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i low = _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(t.low[j].data())),
                                       _mm_and_si128(v, nibble));
  const __m128i high = _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(t.high[j].data())),
                                        _mm_and_si128(_mm_srli_epi16(v, 4), nibble));
  return _mm_and_si128(low, high);
}

__attribute__((target("ssse3"))) uint64_t mayMatchBy16(const FirstLettersSieve& t, const unsigned char* s) {
  uint64_t bits = 0;
  for (int q = 0; q < 64; q += 16) {
    const __m128i groups = _mm_and_si128(_mm_and_si128(groupsOf16(t, 0, s + q), groupsOf16(t, 1, s + q + 1)),
                                         groupsOf16(t, 2, s + q + 2));
    const auto none = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(groups, _mm_setzero_si128())));
    bits |= uint64_t(~none & 0xFFFF) << q;
  }
  return bits;
}

__attribute__((target("avx2"))) inline __m256i groupsOf32(const FirstLettersSieve& t, int j,
                                                           const unsigned char* s) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  // The shuffle looks up within each half of 16 bytes: each half holds the table.
  const __m256i lowTable =
      _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(t.low[j].data())));
  const __m256i highTable =
      _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(t.high[j].data())));
  const __m256i low = _mm256_shuffle_epi8(lowTable, _mm256_and_si256(v, nibble));
  const __m256i high = _mm256_shuffle_epi8(highTable, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
  return _mm256_and_si256(low, high);
}

__attribute__((target("avx2"))) uint64_t mayMatchBy32(const FirstLettersSieve& t, const unsigned char* s) {
  uint64_t bits = 0;
  for (int q = 0; q < 64; q += 32) {
    const __m256i groups = _mm256_and_si256(
        _mm256_and_si256(groupsOf32(t, 0, s + q), groupsOf32(t, 1, s + q + 1)), groupsOf32(t, 2, s + q + 2));
    const auto none = uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(groups, _mm256_setzero_si256())));
    bits |= uint64_t(~none) << q;
  }
  return bits;
}
#endif

}  // namespace

FirstLettersSieve buildFirstLettersSieve(const std::vector<std::string_view>& leadingRuns) {
  FirstLettersSieve t;
  const FirstLettersSieve::Width width = vectorWidth();
  if (width == FirstLettersSieve::Width::off || leadingRuns.empty()) return t;
  std::vector<Beginning> beginnings;
  for (std::string_view run : leadingRuns)
    beginnings.emplace_back(uint8_t(run[0]), run.size() > 1 ? uint8_t(run[1]) : 0,
                            run.size() > 2 ? uint8_t(run[2]) : 0);
  std::sort(beginnings.begin(), beginnings.end());
  beginnings.erase(std::unique(beginnings.begin(), beginnings.end()), beginnings.end());
  // Each to the group whose share of the three-letter beginnings it widens least: a
  // group lets through every mix of its nibbles, so alike beginnings go together.
  std::array<GroupNibbles, kGroups> groups{};
  std::array<uint64_t, kGroups> volumes{};
  for (const Beginning& beginning : beginnings) {
    int best = 0;
    uint64_t bestGrowth = ~uint64_t(0);
    for (int g = 0; g < kGroups; ++g) {
      GroupNibbles tried = groups[g];
      tried.add(beginning);
      const uint64_t growth = tried.volume() - volumes[g];
      if (growth < bestGrowth) {
        bestGrowth = growth;
        best = g;
      }
    }
    groups[best].add(beginning);
    volumes[best] = groups[best].volume();
    const auto bit = uint8_t(1u << best);
    const auto [a, b, c] = beginning;
    allow(t, 0, a, bit);
    allow(t, 1, b, bit);
    allow(t, 2, c, bit);
  }
  if (letThrough(t) <= kMostLetThrough) t.width = width;
  return t;
}

uint64_t firstLettersMayMatch(const FirstLettersSieve& t, const unsigned char* s) {
#if defined(__x86_64__)
  if (t.width == FirstLettersSieve::Width::bytes32) return mayMatchBy32(t, s);
  if (t.width == FirstLettersSieve::Width::bytes16) return mayMatchBy16(t, s);
#endif
  (void)s;
  return ~uint64_t(0);
}

}  // namespace ms
