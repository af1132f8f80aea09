/*
 * Pins down how a byte probe tells UTF-8 from code page 437 and text from binary data. A table
 * gives each sample its expected encoding and bad byte count; separate checks cover the first bad
 * byte, packed formats and control bytes.
 */
#include "scan/encoding_probe.h"

#include <gtest/gtest.h>

#include <string>

namespace ms {
namespace {

std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(EncodingProbe, UtfEightButForAFewStrayBytesAndTheSignsOfNoText) {
  // The literal is split because "e" is a hex digit and would otherwise join the \x9F escape.
  const std::string umlauts = repeated("Gr\xC3\xB6\xC3\x9F" "e ", 20);  // 40 characters of two bytes
  struct Case {
    const char* what;
    std::string bytes;
    // True when the file goes on past the probe, so an unfinished last sequence is not counted as
    // bad.
    bool cut;
    TextEncoding detected;
    // Counted against UTF-8 even where code page 437 is detected: in C9 CD CD BB the first two
    // bytes are bad and CD BB is valid, so ten lines give 20.
    int64_t bad;
  };
  const Case cases[] = {
      {"plain ASCII", "Msg #1\r\nhello\r\n", false, TextEncoding::cp437, 0},
      {"UTF-8", umlauts, false, TextEncoding::utf8, 0},
      {"UTF-8 and one Latin-1 byte", umlauts + "caf\xE9", false, TextEncoding::utf8, 1},
      {"UTF-8 and two", umlauts + "caf\xE9 \xE9t\xE9", false, TextEncoding::cp437, 3},
      // "═╗" is also a valid sequence: one in a few such pairs.
      {"code page 437 box", repeated("\xC9\xCD\xCD\xBB\r\n", 10), false, TextEncoding::cp437, 20},
      {"a sequence cut by the end of the probe", umlauts + "\xC3", true, TextEncoding::utf8, 0},
      {"the same at the end of the file", umlauts + "\xC3", false, TextEncoding::utf8, 1},
  };
  for (const Case& c : cases) {
    const EncodingProbe p = probeEncoding(c.bytes, c.cut);
    EXPECT_EQ(p.detected, c.detected) << c.what;
    EXPECT_EQ(p.badBytes, c.bad) << c.what;
    EXPECT_FALSE(isBinary(p)) << c.what;
  }
  const EncodingProbe slip = probeEncoding(umlauts + "caf\xE9", false);
  // The offset counts bytes from 0: 160 of umlauts plus "caf" gives 163.
  EXPECT_EQ(slip.firstBadAt, int64_t(umlauts.size() + 3));
  EXPECT_EQ(slip.firstBad, 0xE9);

  EXPECT_EQ(probeEncoding("\x1F\x8B\x08\x00rest", false).packedBy, "gzip");
  EXPECT_EQ(probeEncoding("PK\x03\x04rest", false).packedBy, "zip");
  // The explicit length keeps the NULs, at which a plain literal would end.
  EXPECT_TRUE(isBinary(probeEncoding(std::string("M\0s\0g\0 \0#\0", 10), false)));  // UTF-16
  EXPECT_TRUE(isBinary(probeEncoding(repeated("\x01\x02\x03\x04 text", 10), false)));
  EXPECT_FALSE(isBinary(probeEncoding(repeated("\x1B[1;31mMsg #1\x1B[0m\r\n", 10), false)));  // ANSI colours
}

}  // namespace
}  // namespace ms
