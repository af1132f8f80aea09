/*
 * Checks what each settings switch leaves in a Settings object and which ToggleFeedback it hands
 * back. The four switches that take a phase share one table, and two tests walk it: one for the
 * values, one for the beeps. Sound and the bookmark search take no phase and have tests of their
 * own, as does the extra NoEcho value that the table cannot reach.
 */
#include "state/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace ms {
namespace {

struct Toggle {
  const char* name;
  std::function<ToggleFeedback(Settings&, Phase)> apply;
  std::function<int(const Settings&)> value;
  // Both are the enum or bool cast to int: startValue is what a default Settings holds, firstValue
  // what one toggle makes of it. The display mode runs 0, -1, 0 and NoEcho -1, 0, -1.
  int startValue, firstValue;
  // In a phase not listed here the switch has to return ToggleFeedback::none.
  std::vector<Phase> beepingPhases;
};

const std::vector<Toggle>& toggles() {
  static const std::vector<Toggle> table = {
      {"display mode", toggleDisplayMode, [](const Settings& s) { return int(s.displayMode); }, 0, -1,
       {phase::reading}},
      {"upper case check", toggleUpperCaseCheck, [](const Settings& s) { return int(s.upperCaseCheck); }, 1, 0,
       {phase::reading}},
      {"line wrap check", toggleLineWrapCheck, [](const Settings& s) { return int(s.lineWrapCheck); }, 1, 0,
       {phase::reading}},
      {"NoEcho mode", toggleNoEchoMode, [](const Settings& s) { return int(s.noEchoMode); }, -1, 0,
       {phase::reading, phase::lastMessage}},
  };
  return table;
}

// The beep test tries just these phases, so a new phase goes unchecked until it is added here.
constexpr Phase kAllPhases[] = {phase::startUp, phase::setUpOnTitle, phase::noFile,        phase::filePicked,
                                phase::reading, phase::lastMessage,  phase::returnToMenus, phase::bookmarkAndQuit};

TEST(SettingsToggles, SwapTheValueTwiceOver) {
  for (const Toggle& t : toggles()) {
    SCOPED_TRACE(t.name);
    Settings s;
    EXPECT_EQ(t.value(s), t.startValue);
    t.apply(s, phase::filePicked);
    EXPECT_EQ(t.value(s), t.firstValue);
    t.apply(s, phase::filePicked);
    EXPECT_EQ(t.value(s), t.startValue);
  }
}

TEST(SettingsToggles, AskForABeepOnlyDuringAPass) {
  for (const Toggle& t : toggles()) {
    for (Phase phase : kAllPhases) {
      SCOPED_TRACE(std::string(t.name) + " in phase " + std::to_string(phaseNumber(phase)));
      // Made anew for each phase, so the feedback is judged from the default values and not from
      // what the last toggle left.
      Settings s;
      bool beeps = std::find(t.beepingPhases.begin(), t.beepingPhases.end(), phase) != t.beepingPhases.end();
      EXPECT_EQ(t.apply(s, phase), beeps ? ToggleFeedback::beep : ToggleFeedback::none);
    }
  }
}

TEST(SettingsToggles, SoundOnAsksForItsTuneAndOffIsSilent) {
  Settings s;
  EXPECT_EQ(toggleSound(s), ToggleFeedback::soundOnTune);
  EXPECT_TRUE(s.sound);
  EXPECT_EQ(toggleSound(s), ToggleFeedback::none);
  EXPECT_FALSE(s.sound);
}

TEST(SettingsToggles, NoEchoFromTheTransientEndValueGoesOff) {
  Settings s;
  // noEchoOn counts finalUnit as on, so a single toggle has to land on off.
  s.noEchoMode = NoEchoMode::finalUnit;
  EXPECT_TRUE(noEchoOn(s));
  toggleNoEchoMode(s, phase::lastMessage);
  EXPECT_EQ(s.noEchoMode, NoEchoMode::off);
}

TEST(SettingsToggles, FindBookmarkSwapsYesAndNoAndLeavesNoneAlone) {
  Settings s;
  // A default Settings holds none, which the toggle must not turn into yes or no.
  toggleFindBookmark(s);
  EXPECT_EQ(s.findBookmark, FindBookmark::none);
  s.findBookmark = FindBookmark::yes;
  toggleFindBookmark(s);
  EXPECT_EQ(s.findBookmark, FindBookmark::no);
  toggleFindBookmark(s);
  EXPECT_EQ(s.findBookmark, FindBookmark::yes);
}

}  // namespace
}  // namespace ms
