// Lines at the edges of the wrapping, with hits in them, as each road of the reader
// stores them: line by line, and walked in the block where the unit lies. Each road is
// held to the lines and columns themselves, so a fault in what both share is caught as
// well as one where they differ.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scan/cell_alphabet.h"
#include "scan/reader.h"
#include "scan_fixture.h"

namespace ms {
namespace {

using testing::crlf;
using testing::PassSetup;
using Lines = std::vector<std::string>;

struct WrapCase {
  const char* name;
  Lines lines;   // between "Msg #1" and the last line
  Lines stored;  // as the slot holds them
  std::vector<Hit> hits;
};

struct Road {
  const char* name;
  DisplayMode display;
  bool skims;  // a unit may be walked in the block: only where no key can come
};

// The units a pass over `bytes` shows, read by `road`, with no keyboard to poll.
std::vector<testing::Unit> shownBy(const Road& road, const std::string& bytes,
                                   TextEncoding encoding = TextEncoding::cp437) {
  testing::ListingDir dir;
  dir.write("W.MSG", bytes);
  TextFile file;
  file.openHost(dir.host("W.MSG"));
  PassSetup setup;
  setup.settings.displayMode = road.display;
  testing::LoopParts loop{setup};
  struct NoKeyboard : testing::RecordingHooks {
    using RecordingHooks::RecordingHooks;
    KeysAnswer keysMayBeLookedAt(KeyPlace) override { return {.linesInOneStep = kAnyLines}; }
  } hooks(*loop.buffer, loop.reader);
  loop.reader.encoding = encoding;
  loop.buffer->alphabet = alphabetFor(encoding, nullptr);
  ReadingContext ctx = loop.context(file, hooks);
  ctx.unitReading = road.skims ? UnitReading::inBlock : UnitReading::lineByLine;
  readingLoop(ctx);
  return hooks.shown;
}

const Road kRoads[] = {{"line by line, all messages", DisplayMode::all, true},
                       {"line by line, messages with names", DisplayMode::searchWords, false},
                       {"walked in the block", DisplayMode::searchWords, true}};

// Each case as the one unit of a file, on each road.
template <size_t N>
void expectEachRoadStores(const WrapCase (&cases)[N], TextEncoding encoding) {
  for (const Road& road : kRoads) {
    for (const WrapCase& c : cases) {
      Lines file = {"Msg #1"};
      file.insert(file.end(), c.lines.begin(), c.lines.end());
      file.push_back(" * Origin: o");
      const std::vector<testing::Unit> shown = shownBy(road, crlf(file), encoding);
      ASSERT_EQ(shown.size(), 1u) << c.name << ", " << road.name;
      Lines expected = {"Msg #1"};
      expected.insert(expected.end(), c.stored.begin(), c.stored.end());
      expected.push_back(" * Origin: o");
      EXPECT_EQ(shown[0].lines, expected) << c.name << ", " << road.name;
      EXPECT_EQ(shown[0].hits, c.hits) << c.name << ", " << road.name;
    }
  }
}

TEST(Reader, WrapsAndPlacesHitsAlikeOnBothRoads) {
  const std::string a(80, 'a');
  const auto as = [&](size_t n) { return a.substr(0, n); };
  const WrapCase cases[] = {
      {"79", {"Tobias " + as(72)}, {"Tobias " + as(72)}, {{2, 1, 6}}},
      {"exactly 80 is not cut", {"Tobias " + as(73)}, {"Tobias " + as(73)}, {{2, 1, 6}}},
      {"81 is cut after its last blank", {"Tobias " + as(74)}, {"Tobias ", as(74)}, {{2, 1, 6}}},
      {"a remainder of exactly 80 is cut again", {"Tobias " + as(72) + " " + a}, {"Tobias " + as(72) + " ", a, ""},
       {{2, 1, 6}}},
      {"81 without a blank is cut at 80", {"Tobias", std::string(81, 'a')}, {"Tobias", a, "a"}, {{2, 1, 6}}},
      {"a name at the end of 80", {as(73) + " Tobias"}, {as(73) + " Tobias"}, {{2, 75, 6}}},
      {"a TAB-led line with a hit", {"\tsee Tobias"}, {"     see Tobias"}, {{2, 10, 6}}},
      // 76 characters read, 80 once the TAB is five blanks: not cut.
      {"a TAB-led line of 80 once expanded", {"\t" + as(68) + " Tobias"}, {"     " + as(68) + " Tobias"},
       {{2, 75, 6}}},
      {"a TAB-led line of 81 once expanded", {"\t" + as(69) + " Tobias"}, {"     " + as(69) + " ", "Tobias"},
       {{3, 1, 6}}},
      {"a hit after the cut of a TAB-led line", {"\t" + as(70) + " x Tobias was here"},
       {"     " + as(70) + " x ", "Tobias was here"}, {{3, 1, 6}}},
  };
  expectEachRoadStores(cases, TextEncoding::cp437);
}

// UTF-8 is wrapped in characters: a line of up to 80 of them is not cut however many
// bytes it holds (two or three a character here), and its hits are placed in
// characters. Code page 437 holds é (82h) and ░ (B0h) as one cell each.
TEST(Reader, WrapsUtf8InCharactersAlikeOnBothRoads) {
  const auto times = [](const std::string& s, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
  };
  const std::string e = "\xC3\xA9", shade = "\xE2\x96\x91";
  const WrapCase cases[] = {
      {"80 of two bytes", {"Tobias " + times(e, 73)}, {"Tobias " + times("\x82", 73)}, {{2, 1, 6}}},
      {"81 of two bytes", {"Tobias " + times(e, 74)}, {"Tobias ", times("\x82", 74)}, {{2, 1, 6}}},
      {"a name at the end of 80 of two bytes", {times(e, 73) + " Tobias"}, {times("\x82", 73) + " Tobias"},
       {{2, 75, 6}}},
      {"a name at the end of 80 of three bytes", {times(shade, 73) + " Tobias"}, {times("\xB0", 73) + " Tobias"},
       {{2, 75, 6}}},
      {"a name after the cut of 81 of three bytes", {times(shade, 74) + " Tobias"},
       {times("\xB0", 74) + " ", "Tobias"}, {{3, 1, 6}}},
      {"100 of three bytes without a blank", {"Tobias", times(shade, 100)},
       {"Tobias", times("\xB0", 80), times("\xB0", 20)}, {{2, 1, 6}}},
      {"lines of 80 one after another", {times(e, 80), "x " + times(shade, 71) + " Tobias", times(shade, 80)},
       {times("\x82", 80), "x " + times("\xB0", 71) + " Tobias", times("\xB0", 80)}, {{3, 75, 6}}},
  };
  expectEachRoadStores(cases, TextEncoding::utf8);
}

}  // namespace
}  // namespace ms
