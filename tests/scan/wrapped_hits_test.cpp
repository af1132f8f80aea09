// Lines at the edges of the wrapping, with hits in them, as each road of the reader
// stores them: line by line, and walked in the block where the unit lies. Each road is
// held to the lines and columns themselves, so a fault in what both share is caught as
// well as one where they differ.

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
std::vector<testing::Unit> shownBy(const Road& road, const std::string& bytes) {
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
  ReadingContext ctx = loop.context(file, hooks);
  ctx.unitReading = road.skims ? UnitReading::inBlock : UnitReading::lineByLine;
  readingLoop(ctx);
  return hooks.shown;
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
  const Road roads[] = {{"line by line, all messages", DisplayMode::all, true},
                        {"line by line, messages with names", DisplayMode::searchWords, false},
                        {"walked in the block", DisplayMode::searchWords, true}};
  for (const Road& road : roads) {
    for (const WrapCase& c : cases) {
      Lines file = {"Msg #1"};
      file.insert(file.end(), c.lines.begin(), c.lines.end());
      file.push_back(" * Origin: o");
      const std::vector<testing::Unit> shown = shownBy(road, crlf(file));
      ASSERT_EQ(shown.size(), 1u) << c.name << ", " << road.name;
      Lines expected = {"Msg #1"};
      expected.insert(expected.end(), c.stored.begin(), c.stored.end());
      expected.push_back(" * Origin: o");
      EXPECT_EQ(shown[0].lines, expected) << c.name << ", " << road.name;
      EXPECT_EQ(shown[0].hits, c.hits) << c.name << ", " << road.name;
    }
  }
}

}  // namespace
}  // namespace ms
