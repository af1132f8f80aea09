// The reading loop over captures in UTF-8 and Latin-1: one character a column,
// positions in bytes of the file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scan/reader.h"
#include "scan_fixture.h"

namespace ms::testing {
namespace {

using Lines = std::vector<std::string>;

std::string times(int n, const std::string& s) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

const std::string kUe = "\xC3\xBC";  // ü in UTF-8
const std::string kUeCell = "\x81";  // ü in code page 437

PassSetup utf8Pass(NoEchoMode noEcho = NoEchoMode::off) {
  PassSetup s;
  s.settings.textEncoding = TextEncoding::utf8;
  s.settings.displayMode = DisplayMode::all;
  s.settings.noEchoMode = noEcho;
  s.names = {"M" + kUe + "ller"};  // as the configuration decodes it: UTF-8 text
  return s;
}

TEST(EncodedReading, Utf8WrapsAtEightyCharactersWithHitsInCharactersAndStartsInBytes) {
  const std::string longLine = times(75, kUe) + " Gr" + kUe + "\xC3\x9F" + "e an M" + kUe + "ller";
  const std::string file = crlf({"Msg #1 J" + kUe + "rgen", longLine, " * Origin: x", "Msg #2 M" + kUe + "ller",
                                 " * Origin: y"});
  const auto pass = runPass(file, utf8Pass());
  ASSERT_EQ(pass.shown.size(), 2u);
  // 75 characters and the blank fit 80 columns (in bytes they would not).
  EXPECT_EQ(pass.shown[0].lines, (Lines{"Msg #1 J" + kUeCell + "rgen", times(75, kUeCell) + " ",
                                        "Gr" + kUeCell + "\xE1" + "e an M" + kUeCell + "ller", " * Origin: x"}));
  EXPECT_EQ(pass.shown[0].hits, (std::vector<Hit>{{3, 10, 6}}));
  EXPECT_EQ(pass.shown[1].start, at(file, "Msg #2"));
  EXPECT_EQ(pass.shown[1].hits, (std::vector<Hit>{{1, 8, 6}}));
}

TEST(EncodedReading, AContinuationAndACarriedLineBeginAtTheirBytes) {
  // 236 body lines and a long one that the overflow cuts after its first 80 characters.
  std::vector<std::string> lines{"Msg #1"};
  for (int i = 0; i < 236; ++i) lines.push_back(kUe + " " + std::to_string(i));
  lines.push_back(times(79, kUe) + " M" + kUe + "ller rest");
  lines.push_back(" * Origin: x");
  const std::string file = crlf(lines);
  const auto pass = runPass(file, utf8Pass());
  ASSERT_EQ(pass.shown.size(), 2u);
  EXPECT_EQ(pass.shown[0].lines.at(237), times(79, kUeCell) + " ");
  EXPECT_EQ(pass.shown[1].start, -at(file, "M" + kUe + "ller rest"));
  EXPECT_EQ(pass.shown[1].lines.at(2), "M" + kUeCell + "ller rest");

  // NoEcho: a first line that the wrapping of a long line brings to the start of a row.
  const std::string carried = crlf({"Msg #1", times(79, kUe) + " Msg #2 M" + kUe + "ller", "body"});
  const auto noEcho = runPass(carried, utf8Pass(NoEchoMode::on));
  ASSERT_EQ(noEcho.shown.size(), 2u);
  EXPECT_EQ(noEcho.shown[1].start, at(carried, "Msg #2"));
  EXPECT_EQ(noEcho.shown[1].lines, (Lines{"Msg #2 M" + kUeCell + "ller", "body"}));
}

TEST(EncodedReading, ACarriedLineLongerThanAUnitKeepsIsDecodedWhole) {
  // More bytes than the read of a line keeps for a unit: the rest is read again.
  const std::string tail = times(40000, kUe + " ") + "M" + kUe + "ller";
  const std::string file = crlf({"Msg #1", "body", "Msg #2 " + tail, "more"});
  const auto pass = runPass(file, utf8Pass(NoEchoMode::on));
  ASSERT_EQ(pass.shown.size(), 2u);
  EXPECT_EQ(pass.shown[0].lines, (Lines{"Msg #1", "body"}));
  EXPECT_EQ(pass.shown[1].start, at(file, "Msg #2"));
  ASSERT_EQ(pass.shown[1].lines.size(), 2u);
  EXPECT_TRUE(pass.shown[1].lines[0] == "Msg #2 " + times(40000, kUeCell + " ") + "M" + kUeCell + "ller");
  EXPECT_EQ(pass.shown[1].hits, (std::vector<Hit>{{1, 7 + 80000 + 1, 6}}));
}

TEST(EncodedReading, Latin1OnlyByName) {
  const std::string file = crlf({"Msg #1 M\xFCller", " * Origin: x"});
  PassSetup named = utf8Pass();
  named.settings.textEncoding = TextEncoding::latin1;
  const auto latin1 = runPass(file, named);
  ASSERT_EQ(latin1.shown.size(), 1u);
  EXPECT_EQ(latin1.shown[0].lines.at(0), "Msg #1 M\xFCller");  // the file's own bytes
  EXPECT_EQ(latin1.counters.namesFound, 1);
  // Undecided, the same bytes are code page 437: 0xFC is a superscript n.
  PassSetup plain = named;
  plain.settings.textEncoding = TextEncoding::detect;
  const auto cp437 = runPass(file, plain);
  EXPECT_EQ(cp437.shown.at(0).lines.at(0), "Msg #1 M\xFCller");
  EXPECT_EQ(cp437.counters.namesFound, 0);
}

}  // namespace
}  // namespace ms::testing
