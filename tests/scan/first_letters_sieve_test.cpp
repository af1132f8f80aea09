#include "scan/first_letters_sieve.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "scan/word_matcher.h"

namespace ms {
namespace {

// Each width of the sieve, on random windows against random leading runs: it lets
// through every position where a run's first three bytes (fewer for a shorter run)
// stand in either case, and 16 and 32 bytes at a time give the same bits. The
// matcher's own test covers only the width this processor picks.
TEST(FirstLettersSieve, LetsThroughEveryBeginningAtEitherWidth) {
  std::vector<FirstLettersSieve::Width> widths;
#if defined(__x86_64__)
  if (__builtin_cpu_supports("ssse3")) widths.push_back(FirstLettersSieve::Width::bytes16);
  if (__builtin_cpu_supports("avx2")) widths.push_back(FirstLettersSieve::Width::bytes32);
#endif
  if (widths.empty()) GTEST_SKIP() << "no vector shuffle on this processor";
  std::mt19937 rng(11);
  const std::string alphabet = "abcABCtT -\x9a";
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> runs;
    for (int k = 0, n = 1 + int(rng() % 40); k < n; ++k) {
      std::string run;
      for (size_t i = 0, length = 1 + rng() % 5; i < length; ++i) run += "ABCT"[rng() % 4];
      runs.push_back(run);
    }
    const std::vector<std::string_view> views(runs.begin(), runs.end());
    FirstLettersSieve sieve = buildFirstLettersSieve(views);
    for (int w = 0; w < 20; ++w) {
      unsigned char window[66];
      for (unsigned char& c : window) c = uint8_t(alphabet[rng() % alphabet.size()]);
      uint64_t first = 0;
      for (size_t k = 0; k < widths.size(); ++k) {
        sieve.width = widths[k];
        const uint64_t bits = firstLettersMayMatch(sieve, window);
        if (k == 0) first = bits;
        ASSERT_EQ(bits, first) << "round " << round;
        for (int i = 0; i < 64; ++i) {
          bool begins = false;
          for (const std::string& run : runs) {
            bool same = true;
            for (size_t j = 0; j < 3 && j < run.size(); ++j) same = same && foldUpper(window[i + j]) == uint8_t(run[j]);
            begins = begins || same;
          }
          if (begins) {
            ASSERT_TRUE((bits >> i) & 1) << "round " << round << " position " << i;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace ms
