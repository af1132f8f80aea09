/*
 * Checks the one-row questions on the headless console by queuing a key, asking, and then looking
 * at row 25, the sound record and two counters. The counters stand in for the shared hooks that
 * redraw the information line and close the files, so a test can tell which way an answer went.
 * Both start at zero for each test and add up within it.
 */
#include "viewer/prompts.h"

#include <gtest/gtest.h>

#include "state/phase.h"
#include "pass_fixture.h"

namespace ms::testing {
namespace {

class PromptsTest : public PassFixture {
 protected:
  // Runs after the PassFixture constructor, so this counting hook replaces the one that really
  // redraws row 25.
  PromptsTest() {
    shared.drawInfoLine = [this] { ++infoLineDrawn; };
    shared.closeFiles = [this] { ++filesClosed; };
  }
  int infoLineDrawn = 0;
  int filesClosed = 0;
};

TEST_F(PromptsTest, QuestionsFillTheRowAndOnlyTheCharactersYAndYMeanYes) {
  // Alt+Y, y with an acute accent and the named keys are no.
  const Key answers[] = {chr('Y'), chr('y'), named(NamedKey::enter), chr('N'), named(NamedKey::esc),
                         named(NamedKey::up), Key::alt('y'), chr(U'\u00fd'), fn(9)};
  for (const Key& answer : answers) {
    keys().pushKey(answer);
    const Key got = askQuestion(ui, "Mark TEST.TXT? (y/N)", 30);
    EXPECT_EQ(got, answer);
    EXPECT_EQ(isYes(got), answer == chr('Y') || answer == chr('y')) << keyLabel(answer);
    // Column 30 leaves 29 blanks before the 20 characters of the question, and 31 more fill the
    // row to 80.
    EXPECT_EQ(rowAtLastWait(), std::string(29, ' ') + "Mark TEST.TXT? (y/N)" + std::string(31, ' '));
    EXPECT_TRUE(lastWaitRowInPromptColours());
  }
}

TEST_F(PromptsTest, RestoreBottomLineByPhase) {
  for (Phase p : {phase::reading, phase::lastMessage}) {
    phase = p;
    restoreBottomLine(ui);
  }
  EXPECT_EQ(infoLineDrawn, 2);
  for (Phase p : {phase::returnToMenus, phase::bookmarkAndQuit, phase::filePicked, phase::startUp}) {
    phase = p;
    locate(screenModel(), 25, 1);
    writeText(screenModel(), "question");
    restoreBottomLine(ui);
    EXPECT_EQ(row(0, 25), std::string(80, ' ')) << phaseNumber(p);
    EXPECT_EQ(cellAt(screenModel(), 0, 25, 1).fg, palette.backdrop);
    EXPECT_EQ(cellAt(screenModel(), 0, 25, 80).bg, palette.menuBackdrop);
  }
  // Still 2 from the loop above: these four phases blank the row without calling the hook.
  EXPECT_EQ(infoLineDrawn, 2);
}

TEST_F(PromptsTest, ExitQuestionNoPutsRow25BackAndPlaysItsTuneOnlyWithSound) {
  keys().pushKey(chr('n'));
  askExit(ui);
  EXPECT_EQ(rowAtLastWait().substr(16, 45), "Are you SURE you want to exit MAILSIFT? (y/N)");
  // The fixture starts in the reading phase, so a no comes back through the information line hook.
  EXPECT_EQ(infoLineDrawn, 1);
  EXPECT_EQ(tunesPlayed(), 0u);
  settings.sound = true;
  keys().pushKey(chr('x'));
  askExit(ui);
  ASSERT_EQ(tunesPlayed(), 1u);
  EXPECT_TRUE(sound().played[0].background);
  EXPECT_EQ(filesClosed, 0);
}

TEST_F(PromptsTest, YesEndsTheProgramAfterTheFarewellTuneWhenSoundIsOn) {
  keys().pushKey(chr('Y'));
  EXPECT_THROW(askExit(ui), ProgramEnd);
  EXPECT_EQ(filesClosed, 1);
  EXPECT_EQ(tunesPlayed(), 0u);

  settings.sound = true;
  keys().pushKey(chr('y'));
  EXPECT_THROW(askExit(ui), ProgramEnd);
  // One close for each yes, counted although askExit leaves by an exception.
  EXPECT_EQ(filesClosed, 2);
  ASSERT_EQ(tunesPlayed(), 2u);  // the question's tune, then the farewell played to its end
  EXPECT_FALSE(sound().played[1].background);
}

}  // namespace
}  // namespace ms::testing
