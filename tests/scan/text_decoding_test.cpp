#include "scan/text_decoding.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/utf8.h"
#include "support/listing_dir.h"

namespace ms {
namespace {

using testing::ListingDir;

TEST(TextDecoding, WhatLooksLikeUtf8) {
  struct Case {
    const char* bytes;
    bool cutAtEnd;
    bool utf8;
  };
  const Case cases[] = {
      {"plain ASCII only", false, false},
      {"J\xC3\xBCrgen", false, true},
      {"J\x81rgen M\x81ller", false, false},          // code page 437
      {"J\xFCrgen", false, false},                      // Latin-1
      {"\xC0\xAF overlong", false, false},
      {"\xED\xA0\x80 surrogate", false, false},
      {"\xF4\x90\x80\x80 past U+10FFFF", false, false},
      {"\xE2\x82\xAC euro \xF0\x9F\x98\x80", false, true},
      {"J\xC3\xBCrgen \xE2\x82", true, true},           // a character cut by the probe's end
      {"J\xC3\xBCrgen \xE2\x82", false, false},         // ... but the file ends there
      {"J\xC3\xBCrgen \xE2(\x82", true, false},         // broken before the end
  };
  for (const Case& c : cases) EXPECT_EQ(looksLikeUtf8(c.bytes, c.cutAtEnd), c.utf8) << c.bytes;
}

TEST(TextDecoding, TheFirst64KiBDecideAndACharacterCutAtTheirEdgeSpoilsNothing) {
  ListingDir dir;
  std::string head = std::string(kEncodingProbeBytes - 3, 'a') + "\xC3\xBC";  // ends 1 byte short
  const std::string straddling = dir.write("EDGE.MSG", head + "\xE2\x82\xAC and on");
  EXPECT_EQ(encodingForFile(TextEncoding::detect, straddling), TextEncoding::utf8);
  // What lies past the first 64 KiB decides nothing.
  const std::string late = dir.write("LATE.MSG", std::string(kEncodingProbeBytes, 'a') + "\xC3\xBC");
  EXPECT_EQ(encodingForFile(TextEncoding::detect, late), TextEncoding::cp437);
  const std::string cp437 = dir.write("DOS.MSG", "J\x81rgen\r\n");
  EXPECT_EQ(encodingForFile(TextEncoding::detect, cp437), TextEncoding::cp437);
  // A name given wins; Latin-1 is never guessed.
  EXPECT_EQ(encodingForFile(TextEncoding::latin1, cp437), TextEncoding::latin1);
  EXPECT_EQ(encodingForFile(TextEncoding::cp437, straddling), TextEncoding::cp437);
  EXPECT_EQ(encodingForFile(TextEncoding::detect, dir.host("MISSING.MSG")), TextEncoding::cp437);
}

TEST(TextDecoding, EachCharacterOneCellAndBackToItsOwnBytes) {
  struct Case {
    TextEncoding encoding;
    std::string bytes;
    std::string cells;
    std::u32string originals;
  };
  const std::string glyph(1, kReplacementGlyph);
  const Case cases[] = {
      {TextEncoding::utf8, "J\xC3\xBCrgen M\xC3\xBCller", "J\x81rgen M\x81ller", U""},
      {TextEncoding::utf8, "\xE2\x95\x94\xE2\x95\x90 \xCE\xB1\xC3\x9F", "\xC9\xCD \xE0\xE1", U""},
      {TextEncoding::utf8, "5 \xE2\x82\xAC", "5 " + glyph, U"\u20AC"},            // no glyph
      {TextEncoding::utf8, "\xE2\x98\xBA!\x01", "\x01!\x01", U"\u263A\u0001"},   // code 1 twice
      {TextEncoding::utf8, "\xE2\x97\x8B\xE2\x99\xAA", glyph + glyph, U"\u25CB\u266A"},  // TAB's, CR's
      {TextEncoding::utf8, "\xE2\x96\xA0", glyph, U"\u25A0"},                     // the glyph itself
      {TextEncoding::utf8, "a\xFF" "b\xC3", "a" + glyph + "b" + glyph, {kRawByte + 0xFF, kRawByte + 0xC3}},
      {TextEncoding::utf8, "\x1B[2J\x07", "\x1B[2J\x07", U"\x1B"},              // controls stay bytes
  };
  for (const Case& c : cases) {
    std::string line = c.bytes;
    std::u32string originals;
    decodeLine(line, c.encoding, &originals);
    EXPECT_EQ(line, c.cells) << c.bytes;
    EXPECT_EQ(originals, c.originals) << c.bytes;
    EXPECT_EQ(fileBytesOf(line, originals), c.bytes);
    EXPECT_EQ(bytesOfChars(c.bytes, c.cells.size(), c.encoding), c.bytes.size()) << c.bytes;
  }
  EXPECT_EQ(bytesOfChars("M\xC3\xBCller", 2, TextEncoding::utf8), 3u);
}

// decodeLine as it was before it skipped runs of ASCII a word at a time: one
// character after another.
std::string decodedCharByChar(const std::string& bytes, std::u32string& originals) {
  std::string cells;
  originals.clear();
  for (size_t i = 0; i < bytes.size();) {
    const auto b = uint8_t(bytes[i]);
    char32_t c = b;
    size_t n = 1;
    if (b >= 0x80) {
      n = size_t(utf8SequenceLength(b));
      if (n == 0 || utf8WellFormedBytes(bytes, i) != n) {
        c = kRawByte + b;
        n = 1;
      } else {
        c = b & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) c = (c << 6) | (uint8_t(bytes[i + k]) & 0x3F);
      }
    }
    const char cell = decodedCellOf(c);
    if (keepsOriginal(cell)) originals.push_back(c);
    cells += cell;
    i += n;
  }
  return cells;
}

TEST(TextDecoding, PlainAsciiIsPrintableTabCrAndLfWhereverTheOtherByteLies) {
  // Lengths around the 16 and 64 bytes a step takes, the odd byte at each place.
  for (const size_t length : {1, 15, 16, 17, 63, 64, 65, 130}) {
    const std::string plain = std::string(length - 1, 'a') + "\t";
    EXPECT_TRUE(plainAscii(plain + "\r\n ~"));
    for (const char odd : {'\0', '\x01', '\x1f', '\x7f', '\x80', '\xc3', '\xff'})
      for (size_t at = 0; at < length; ++at) {
        std::string text = plain;
        text[at] = odd;
        ASSERT_FALSE(plainAscii(text)) << length << " " << at << " " << int(uint8_t(odd));
      }
  }
  EXPECT_TRUE(plainAscii(""));
}

TEST(TextDecoding, TheSameCellsAndOriginalsAsOneCharacterAtATime) {
  // Runs of plain ASCII of every length around the eight a step takes, broken by
  // what stops a run: controls that keep an original and those that do not, DEL,
  // the glyph 0xFE, sequences of two to four bytes, cut ones and stray bytes.
  const std::vector<std::string> pieces = {
      "a", "Tobias ", "0123456", "\t", "\x01", "\x1b", "\x07", "\x1f", "\x7f", "\xfe", "\xc3\xbc",
      "\xd0\x9c", "\xe2\x80\x94", "\xe2\x98\xba", "\xf0\x9f\x98\x80", "\xc3", "\xe2\x80", "\x80",
      "\xff", "\xed\xa0\x80", "\xc0\xaf", std::string(1, '\0')};
  std::mt19937 random(20);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes;
    for (int n = int(random() % 12); n > 0; --n) {
      const std::string& piece = pieces[random() % pieces.size()];
      bytes += random() % 3 == 0 ? std::string(random() % 20, 'x') : piece;
    }
    std::u32string expectedOriginals, originals;
    const std::string expected = decodedCharByChar(bytes, expectedOriginals);
    std::string line = bytes;
    decodeLine(line, TextEncoding::utf8, &originals);
    ASSERT_EQ(line, expected) << ::testing::PrintToString(bytes);
    ASSERT_EQ(originals, expectedOriginals) << ::testing::PrintToString(bytes);
  }
}

TEST(TextDecoding, AConfigurationInUtf8HasItsNamesAndMarkersDecoded) {
  ListingDir dir;
  Configuration config;
  config.configFileName = dir.write("MAILSIFT.DAT", "J\xC3\xBCrgen\r\n");
  config.profiles[0] = {"MSG", "Nachricht \xC2\xA7", "", "\xC2\xAB Ende"};
  config.addToTable[1] = "M\xC3\xBCLLER.SFT";
  config.nameList = {"J\xC3\xBCrgen", "Tobias"};
  decodeConfiguration(config, TextEncoding::detect);
  EXPECT_EQ(config.nameList, (NameList{"J\xC3\xBCrgen", "Tobias"}));  // names are UTF-8 text
  EXPECT_EQ(config.profiles[0].firstLineMarker, "Nachricht \x15");
  EXPECT_EQ(config.profiles[0].firstLineMarkerText, U"Nachricht \u00A7");
  EXPECT_EQ(config.profiles[0].lastLineMarker, "\xAE Ende");
  EXPECT_EQ(config.addToTable[1], "M\xC3\xBCLLER.SFT");  // a host name stays bytes

  // Not UTF-8: Latin-1 or a code page only when named, else code page 437 (0xFC is
  // a superscript n there).
  config.configFileName = dir.write("LATIN.DAT", "J\xFCrgen\r\n");
  const std::string latin1 = "J\xFCrgen";
  config.nameList = {latin1};
  decodeConfiguration(config, TextEncoding::utf8);
  EXPECT_EQ(config.nameList, (NameList{"J\xE2\x81\xBFrgen"}));
  config.nameList = {latin1};
  decodeConfiguration(config, TextEncoding::latin1);
  EXPECT_EQ(config.nameList, (NameList{"J\xC3\xBCrgen"}));
  config.nameList = {"\x8C\xAE\xE1\xAA\xA2\xA0"};  // Москва in code page 866
  const auto cp866 = codePageNamed("cp866");
  decodeConfiguration(config, TextEncoding::codePage, cp866.get());
  EXPECT_EQ(config.nameList, (NameList{"\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"}));
}

}  // namespace
}  // namespace ms
