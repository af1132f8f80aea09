#include "viewer/prompts.h"

#include <gtest/gtest.h>

#include "state/phase.h"
#include "pass_fixture.h"

namespace ms::testing {
namespace {

class PromptsTest : public PassFixture {
 protected:
  PromptsTest() {
    shared.drawInfoLine = [this] { ++infoLineDrawn; };
    shared.closeFiles = [this] { ++filesClosed; };
  }
  int infoLineDrawn = 0;
  int filesClosed = 0;
};

TEST_F(PromptsTest, KeyCodes) {
  struct Case {
    std::string keyText;
    int code;
  };
  const Case cases[] = {
      {"N", 78},   {"n", 110},  {"\r", 13},  {"\x1b", 27}, {extended(59), 159}, {extended(68), 168},
      {extended(81), 181}, {extended(72), 172}, {extended(104), 204}, {extended(113), 213},
      {extended(84), 184},  // Shift+F1: no screen uses it
      {"\xba", 186},        // a code-page-437 character is not negative
  };
  for (const Case& c : cases) EXPECT_EQ(keyCodeOf(c.keyText), c.code) << c.code;
}

TEST_F(PromptsTest, WaitKeyGivesTheFirstCharacterOnly) {
  keys().pushKey(extended(81));
  std::string keyText;
  EXPECT_EQ(waitKey(ui, keyText), 0);
  EXPECT_EQ(keyCodeOf(keyText), 181);
  keys().pushKey("y");
  EXPECT_EQ(waitKey(ui), 'y');
}

TEST_F(PromptsTest, QuestionsFillTheRowAndOnlyYMeansYes) {
  for (const std::string& answer : std::vector<std::string>{"Y", "y", "\r", "N", "\x1b", extended(72)}) {
    keys().pushKey(answer);
    int code = askQuestion(ui, "Mark TEST.TXT? (y/N)", 30);
    EXPECT_EQ(isYes(code), answer == "Y" || answer == "y");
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
  EXPECT_EQ(infoLineDrawn, 2);
}

TEST_F(PromptsTest, ExitQuestionNoPutsRow25BackAndPlaysItsTuneOnlyWithSound) {
  keys().pushKey("n");
  askExit(ui);
  EXPECT_EQ(rowAtLastWait().substr(16, 45), "Are you SURE you want to exit MAILSIFT? (y/N)");
  EXPECT_EQ(infoLineDrawn, 1);
  EXPECT_EQ(tunesPlayed(), 0u);
  settings.sound = true;
  keys().pushKey("x");
  askExit(ui);
  ASSERT_EQ(tunesPlayed(), 1u);
  EXPECT_TRUE(sound().played[0].background);
  EXPECT_EQ(filesClosed, 0);
}

TEST_F(PromptsTest, YesEndsTheProgramAfterTheFarewellTuneWhenSoundIsOn) {
  keys().pushKey("Y");
  EXPECT_THROW(askExit(ui), ProgramEnd);
  EXPECT_EQ(filesClosed, 1);
  EXPECT_EQ(tunesPlayed(), 0u);

  settings.sound = true;
  keys().pushKey("y");
  EXPECT_THROW(askExit(ui), ProgramEnd);
  EXPECT_EQ(filesClosed, 2);
  ASSERT_EQ(tunesPlayed(), 2u);  // the question's tune, then the farewell played to its end
  EXPECT_FALSE(sound().played[1].background);
}

}  // namespace
}  // namespace ms::testing
