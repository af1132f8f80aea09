// The picker's keys for long lists: PgDn and PgUp a window at a time, Home and End,
// and typed letters that jump to a name.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "menus/name_jump.h"
#include "platform/cp437.h"
#include "platform/utf8.h"
#include "menus/picker_fixture.h"

namespace ms {
namespace {

using namespace std::chrono_literals;
using testing::kDown;
using testing::kUp;
using testing::named;
using testing::Picker;

// Where the bar stands at a wait, and which lines the window shows.
struct Window {
  int top;       // the line on row 12
  int barRow;    // 12 to 22
  std::string marks;
};

struct PickerKeys : Picker {
  // The window of numbered files at wait `n`: the lines on rows 12 to 22 follow one
  // another from `top`, the bar's row alone in the bar's colours.
  void expectWindow(size_t n, const Window& w, int count) {
    const TextScreen& s = keys->atWaits.at(n);
    SCOPED_TRACE("at wait " + std::to_string(n));
    for (int row = 12; row <= 22; ++row) {
      const int line = w.top + row - 12;
      EXPECT_EQ(shownAt(s, row), line <= count ? fileLine(line) : std::string(41, ' ')) << row;
      if (line > count) continue;
      const bool bar = row == w.barRow;
      EXPECT_EQ(cellAt(s, 0, row, 20).fg, bar ? palette.boxText : palette.accent) << row;
      EXPECT_EQ(cellAt(s, 0, row, 60).bg, bar ? palette.accent : palette.boxText) << row;
    }
    EXPECT_EQ(marks(s), w.marks);
  }
  static std::string both() { return {kUp, kDown}; }
  static std::string downOnly() { return {' ', kDown}; }
  static std::string upOnly() { return {kUp, ' '}; }
};

TEST_F(PickerKeys, PageKeysMoveAWindowAndHomeAndEndGoToTheEnds) {
  numberedFiles(30);
  const Key pgDn = named(NamedKey::pgDn), pgUp = named(NamedKey::pgUp);
  pushKeys({named(NamedKey::down), named(NamedKey::down), pgDn, pgDn, pgDn, pgDn,  // the last beeps
            pgUp, pgUp, pgUp, pgUp,                                              // the first beeps
            named(NamedKey::end), named(NamedKey::end), named(NamedKey::home), named(NamedKey::home)});
  pick("3391\r");  // keypad: PgDn twice, PgUp, End; then the pick
  const std::vector<Window> windows = {
      {1, 12, downOnly()},  {1, 13, downOnly()}, {1, 14, downOnly()},
      {12, 14, both()},     // line 14: the window moved by 11, the bar kept its row
      {20, 17, upOnly()},   // line 25: the window stops at the end
      {20, 22, upOnly()},   // line 30
      {20, 22, upOnly()},   // beeped
      {9, 22, both()},      // line 19
      {1, 19, downOnly()},  // line 8: the window stops at the start
      {1, 12, downOnly()},  // line 1
      {1, 12, downOnly()},  // beeped
      {20, 22, upOnly()},   // End
      {20, 22, upOnly()},   // beeped
      {1, 12, downOnly()},  // Home
      {1, 12, downOnly()},  // beeped
      {12, 12, both()},     // 3: line 12
      {20, 15, upOnly()},   // 3: line 23, the window at the end
      {9, 15, both()},      // 9: line 12
      {20, 22, upOnly()},   // 1: line 30
  };
  ASSERT_EQ(keys->atWaits.size(), windows.size());
  for (size_t n = 0; n < windows.size(); ++n) expectWindow(n, windows[n], 30);
  EXPECT_EQ(beeps(), 4);
  EXPECT_EQ(names.downloadFileName, "F30.MSG");
}

TEST_F(PickerKeys, OnAShortListThePageKeysGoToTheEnds) {
  numberedFiles(5);
  pushKeys({named(NamedKey::pgDn), named(NamedKey::pgUp), named(NamedKey::end), named(NamedKey::up)});
  pick("\r");
  ASSERT_EQ(keys->atWaits.size(), 5u);
  const int barRows[] = {12, 16, 12, 16, 15};
  for (size_t n = 0; n < 5; ++n) expectWindow(n, {1, barRows[n], "  "}, 5);
  EXPECT_EQ(beeps(), 0);
  EXPECT_EQ(names.downloadFileName, "F04.MSG");
}

TEST_F(PickerKeys, TypedLettersJumpToTheNextNameThatBeginsWithThem) {
  for (const char* name : {"ALPHA.MSG", "BETA.MSG", "BRAVO.MSG", "DELTA.MSG", "echo.msg"}) dir.write(name, "x");
  for (int i = 1; i <= 20; ++i) dir.write('C' + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".MSG", "x");
  // 25 lines: ALPHA BETA BRAVO C01..C20 DELTA echo; the last window starts at line 15.
  struct Step {
    std::chrono::milliseconds pause;
    Key key;
    const char* name;  // under the bar after the key
    int barRow;
  };
  const Step steps[] = {
      {0ms, testing::chr('c'), "C01", 15},      // in the window: only the bar moves
      {200ms, testing::chr('C'), "C02", 16},    // the same letter again: the next one
      {2s, testing::chr('e'), "echo", 22},      // after a pause: a new run; lower case too
      {2s, testing::chr('b'), "BETA", 12},      // round the end, to the window's top
      {200ms, testing::chr('r'), "BRAVO", 13},  // "BR" together
      {200ms, testing::chr('x'), "BRAVO", 13},  // no name begins "BRX": a beep
      {200ms, testing::chr('A'), "BRAVO", 13},  // "BRA" still
      {0ms, named(NamedKey::down), "C01", 14},  // another key ends the run
      {0ms, testing::chr('a'), "ALPHA", 12},    // so "A" alone, round the end
  };
  for (const Step& s : steps) {
    keys->pushPause(s.pause);
    keys->pushKey(s.key);
  }
  pick("\r");
  ASSERT_EQ(keys->atWaits.size(), std::size(steps) + 1);
  for (size_t n = 0; n < std::size(steps); ++n) {
    const TextScreen& s = keys->atWaits[n + 1];
    const int barRow = steps[n].barRow;
    SCOPED_TRACE(steps[n].name);
    EXPECT_EQ(shownAt(s, barRow).substr(1, std::string(steps[n].name).size()), steps[n].name);
    for (int row = 12; row <= 22; ++row) {
      EXPECT_EQ(cellAt(s, 0, row, 20).bg, row == barRow ? palette.accent : palette.boxText) << row;
    }
  }
  EXPECT_EQ(shownAt(keys->atWaits[3], 12).substr(0, 5), " C12 ");  // echo's window: the last
  EXPECT_EQ(shownAt(keys->atWaits[4], 22).substr(0, 5), " C09 ");  // BETA's: from line 2
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(names.downloadFileName, "ALPHA.MSG");
}

// Names in any script show as they are, a character a cell (■ for one a terminal
// draws two columns wide), and typed characters of any script, and digits that go on
// with a run, jump to them without regard to case.
TEST_F(PickerKeys, NamesInAnyScriptShowAsTheyAreAndTypedCharactersFindThem) {
  for (const char* name : {"王.msg", "Письмо.msg", "C01.msg", "C40.msg", "über.msg", "Ωmega.msg"}) dir.write(name, "x");
  // Sorted by code page 437's codes, a character it lacks after them by its own:
  // C01, C40, über (ü is 0x81), Ωmega (0xEA), Письмо, 王.
  struct Step {
    std::chrono::milliseconds pause;
    char32_t typed;
    int barRow;
  };
  const Step steps[] = {
      {0ms, U'п', 16},    // lower case finds Письмо
      {2s, U'c', 12},     // C01, round the end
      {200ms, U'4', 13},  // "C4": C40
      {2s, U'Ü', 14},     // über
      {2s, U'ω', 15},     // Ωmega
      {2s, U'王', 17},    // 王
      {2s, U'2', 17},     // no run: 2 is Down, on the last line a beep
      {0ms, U'8', 16},    // and 8 is Up
      {2s, U'c', 12},     // C01
      {200ms, U'2', 12},  // "C2": no name, a beep; the bar stays
  };
  for (const Step& s : steps) {
    keys->pushPause(s.pause);
    keys->pushKey(testing::chr(s.typed));
  }
  pick("\r");
  ASSERT_EQ(keys->atWaits.size(), std::size(steps) + 1);
  // Columns 20 to 33 of a row, as its characters.
  auto nameAt = [&](int row) {
    const std::u32string shown = utf8Characters(rowText(keys->atWaits[0], 0, row)).substr(19, 14);
    std::string out;
    for (const char32_t c : shown) appendUtf8(out, c);
    return out;
  };
  EXPECT_EQ(nameAt(17), " \u25A0        msg ");
  EXPECT_EQ(nameAt(16), " Письмо   msg ");
  EXPECT_EQ(nameAt(14), " über     msg ");
  for (size_t n = 0; n < std::size(steps); ++n)
    for (int row = 12; row <= 22; ++row)
      EXPECT_EQ(cellAt(keys->atWaits[n + 1], 0, row, 20).bg, row == steps[n].barRow ? palette.accent : palette.boxText)
          << "after step " << n + 1 << ", row " << row;
  EXPECT_EQ(beeps(), 2);
  EXPECT_EQ(names.downloadFileName, "C01.msg");
}

// The run's rule on its own: which line each letter leads to, and when no name fits.
TEST(NameJump, LettersInAQuickRunSpellTheStartOfAName) {
  FileList files;
  for (const char* name : {"ALPHA.MSG", "BETA.MSG", "BRAVO.MSG", "BRIDGE.MSG", "CHARLIE.MSG", "beta2.msg"})
    files.push_back({name, name});
  struct Step {
    std::chrono::milliseconds pause;
    char letter;
    std::optional<int> line;
  };
  const Step steps[] = {
      {0ms, 'b', 2},      {100ms, 'b', 3},  {100ms, 'B', 4}, {100ms, 'b', 6},  // one letter: on and on
      {100ms, 'b', 2},                                                       // round the end
      {100ms, 'r', 3},    // "BR" after a run of one letter: from the bar on
      {1000ms, 'i', 4},   // "BRI": a pause of a second still belongs to the run
      {100ms, 'x', {}},   // "BRIX": nothing, the run stays "BRI"
      {100ms, 'd', 4},    // "BRID" is the bar's own line
      {1001ms, 'c', 5},   // a longer pause: a new run
      {100ms, 'z', {}},  {100ms, 'h', 5},  // "CH"
      {2s, 'q', {}},     {100ms, 'a', 1},  // the run "Q" never formed: "A" alone
  };
  TypedRun run;
  int selected = 1;
  auto at = std::chrono::steady_clock::time_point{} + 1h;
  for (const Step& s : steps) {
    at += s.pause;
    std::optional<int> line = lineForLetter(files, selected, run, s.letter, at);
    EXPECT_EQ(line, s.line) << s.letter << " after \"" << std::string(run.letters.begin(), run.letters.end()) << "\"";
    if (line) selected = *line;
  }
}

}  // namespace
}  // namespace ms
