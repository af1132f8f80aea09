/*
 * Checks the functions that switch settings: the new value, the text left in settingText, and the
 * beep or tune that goes with it. Toggles with the same shape of behaviour run from one table,
 * once for values and texts and once across the phases; special cases have tests of their own. A
 * fresh Settings and headless console are made for each table row or phase, so counts of beeps and
 * tunes start from zero.
 */
#include "app/state/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/state/phase.h"
#include "console/headless_frontend.h"

namespace ms {
namespace {

// One row per toggle that swaps between two values. The first call gives firstValue and firstText,
// the second goes back to startValue and gives secondText. Values are compared as int so that bool
// and enum settings fit the same table.
struct Toggle {
  const char* name;
  std::function<void(Settings&, int phase, Console&)> apply;
  std::function<int(const Settings&)> value;
  int startValue, firstValue;
  std::string firstText, secondText;
  std::vector<int> beepingPhases;
};

const std::vector<Toggle>& toggles() {
  // Both texts of a row have the same length, so one written over the other leaves no remains:
  // "ALL Messages" is 12 characters plus 20 blanks, and "Messages containing SEARCH WORDS" is 32.
  // toggleSound takes no phase, hence the lambda around it; its list of beeping phases is empty.
  static const std::vector<Toggle> table = {
      {"display mode", toggleDisplayMode, [](const Settings& s) { return int(s.displayMode); }, 0, -1,
       "ALL Messages" + std::string(20, ' '), "Messages containing SEARCH WORDS", {phase::reading}},
      {"upper case check", toggleUpperCaseCheck, [](const Settings& s) { return int(s.upperCaseCheck); }, 1, 0,
       "NO ", "YES", {phase::reading}},
      {"line wrap check", toggleLineWrapCheck, [](const Settings& s) { return int(s.lineWrapCheck); }, 1, 0,
       "NO ", "YES", {phase::reading}},
      {"NoEcho mode", toggleNoEchoMode, [](const Settings& s) { return int(s.noEchoMode); }, -1, 0, "OFF", "ON ",
       {phase::reading, phase::lastMessage}},
      {"sound", [](Settings& s, int, Console& c) { toggleSound(s, c); },
       [](const Settings& s) { return int(s.sound); }, 0, 1, "ON ", "OFF", {}},
  };
  return table;
}

// A new phase has to be added here by hand, or the beep test won't cover it.
constexpr int kAllPhases[] = {phase::startUp, phase::setUpOnTitle, phase::noFile, phase::filePicked,
                              phase::reading, phase::lastMessage, phase::returnToMenus, phase::bookmarkAndQuit};

TEST(SettingsToggles, SwapTheValueAndLeaveItsTextTwiceOver) {
  for (const Toggle& t : toggles()) {
    SCOPED_TRACE(t.name);
    auto kit = makeHeadlessConsole();
    Settings s;
    EXPECT_EQ(t.value(s), t.startValue);
    t.apply(s, phase::filePicked, kit->console);
    EXPECT_EQ(t.value(s), t.firstValue);
    EXPECT_EQ(s.settingText, t.firstText);
    t.apply(s, phase::filePicked, kit->console);
    EXPECT_EQ(t.value(s), t.startValue);
    EXPECT_EQ(s.settingText, t.secondText);
  }
}

TEST(SettingsToggles, BeepOnlyDuringAPassAndNeverThroughTheBell) {
  for (const Toggle& t : toggles()) {
    for (int phase : kAllPhases) {
      SCOPED_TRACE(std::string(t.name) + " in phase " + std::to_string(phase));
      // A new console for each pair of toggle and phase keeps the expected count at 0 or 1.
      auto kit = makeHeadlessConsole();
      Settings s;
      s.sound = true;  // the sound setting does not silence the beep
      t.apply(s, phase, kit->console);
      bool beeps = std::find(t.beepingPhases.begin(), t.beepingPhases.end(), phase) != t.beepingPhases.end();
      EXPECT_EQ(kit->sound->beeps, beeps ? 1 : 0);
      EXPECT_EQ(kit->keys->bells, 0);
    }
  }
}

TEST(SettingsToggles, SoundOnPlaysItsTuneInTheBackgroundAndOffIsSilent) {
  auto kit = makeHeadlessConsole();
  Settings s;
  toggleSound(s, kit->console);
  ASSERT_EQ(kit->sound->played.size(), 1u);
  // Tempo and octave carry over from one tune to the next, so the expected notes are parsed from a
  // fresh state, like that of the new console.
  TuneState fresh;
  EXPECT_EQ(kit->sound->played[0].notes, parseTune(fresh, tunes::soundOnTune).notes);
  EXPECT_TRUE(kit->sound->played[0].background);
  // It leaves tempo 160 and octave 3 for the tunes after it.
  EXPECT_EQ(kit->console.tuneState.tempo, 160);
  EXPECT_EQ(kit->console.tuneState.octave, 3);
  toggleSound(s, kit->console);
  EXPECT_EQ(kit->sound->played.size(), 1u);
  EXPECT_EQ(kit->sound->beeps, 0);
}

TEST(SettingsToggles, NoEchoFromTheTransientEndValueGoesOff) {
  auto kit = makeHeadlessConsole();
  Settings s;
  // finalUnit counts as on, so the toggle must go to off from here. A plain swap of on and off
  // would miss this third value.
  s.noEchoMode = NoEchoMode::finalUnit;
  EXPECT_TRUE(noEchoOn(s));
  toggleNoEchoMode(s, phase::lastMessage, kit->console);
  EXPECT_EQ(s.noEchoMode, NoEchoMode::off);
  EXPECT_EQ(s.settingText, "OFF");
}

TEST(SettingsToggles, FindBookmarkSwapsYesAndNoAndLeavesNoneAlone) {
  Settings s;
  // A marker text: with no bookmark to find, the toggle must leave both the value and the earlier
  // text untouched.
  s.settingText = "earlier";
  toggleFindBookmark(s);
  EXPECT_EQ(s.findBookmark, FindBookmark::none);
  EXPECT_EQ(s.settingText, "earlier");
  s.findBookmark = FindBookmark::yes;
  toggleFindBookmark(s);
  EXPECT_EQ(s.findBookmark, FindBookmark::no);
  EXPECT_EQ(s.settingText, "NO ");
  toggleFindBookmark(s);
  EXPECT_EQ(s.findBookmark, FindBookmark::yes);
  EXPECT_EQ(s.settingText, "YES");
}

TEST(SettingsToggles, ClearingTheSpecialSearch) {
  Settings s;
  s.specialSearch = true;
  clearSpecialSearch(s);
  EXPECT_FALSE(s.specialSearch);
  EXPECT_EQ(s.settingText, "NO" + std::string(45, ' '));
}

}  // namespace
}  // namespace ms
