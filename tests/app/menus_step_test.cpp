#include "app/menus_step.h"

#include <gtest/gtest.h>

#include "app/headless_app.h"
#include "app/startup.h"

namespace ms {
namespace {

std::string trimmedRow(const TextScreen& s, int row) {
  std::string text = rowText(s, 0, row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

struct MenusStep : ::testing::Test {
  CurrentScratchDir dir;
  HeadlessApp h;

  MenusStep() {
    dir.write("MAILSIFT.DAT", goodConfiguration());
    dir.write("LATE.MSG", "Msg #1\r\n");
    dir.write("NEWS.MSG", "Msg #1\r\n");
    startUp(h.app);
  }
  void run(std::string_view keys) {
    h.keys->pushKeys(keys);
    runMenusStep(h.app);
    EXPECT_TRUE(h.keys->scriptEmpty());
  }
  // What the end of a pass left with key M leaves.
  void passEndedWithM() { h.app.phase = phase::returnToMenus; }
};

TEST_F(MenusStep, EachPickInvertsNoEchoAndAPassFromTheFileMenuKeepsIt) {
  run("l\r\r\r");  // pick the first file, Enter to set-up, Enter to start
  EXPECT_EQ(h.app.phase, phase::filePicked);
  EXPECT_EQ(h.app.names.downloadFileName, "LATE.MSG");
  EXPECT_EQ(h.app.names.downloadFilePath, "LATE.MSG");
  EXPECT_EQ(h.app.profileNumber, 1);
  EXPECT_EQ(h.app.settings.noEchoMode, NoEchoMode::off);
  EXPECT_TRUE(h.app.menusOnScreen);
  const TextScreen& setUp = h.atWait(h.keys->atWaits.size() - 1);
  EXPECT_NE(trimmedRow(setUp, 8).find("Set Up Menu for:  LATE.MSG"), std::string::npos);
  EXPECT_NE(trimmedRow(setUp, 15).find("No(E)cho Mode:  OFF"), std::string::npos);

  passEndedWithM();
  h.keys->pushKeys("l");
  h.keys->pushExtended(80);
  run("\r\r\r");
  EXPECT_EQ(h.app.names.downloadFileName, "NEWS.MSG");
  EXPECT_EQ(h.app.settings.noEchoMode, NoEchoMode::on);

  passEndedWithM();
  run("\r\r");  // the same file again, without a pick
  EXPECT_EQ(h.app.names.downloadFileName, "NEWS.MSG");
  EXPECT_EQ(h.app.settings.noEchoMode, NoEchoMode::on);
  EXPECT_EQ(h.app.phase, phase::returnToMenus);
}

TEST_F(MenusStep, AFileNoFormatReadsIsRefusedOnRow25AndTheMenuGoesOn) {
  passEndedWithM();
  h.app.names = DownloadNames{"", "NOTES", "ZZZ", "NOTES.ZZZ", "NOTES.ZZZ"};
  h.keys->pushKeys("\rx");  // Enter: refused; any key ends the notice
  h.keys->pushKeys("l\r\r\r");  // the menu goes on: pick LATE.MSG and start
  runMenusStep(h.app);
  const TextScreen& refused = h.atWait(1);
  EXPECT_NE(trimmedRow(refused, 25).find("No message format in MAILSIFT.DAT reads .ZZZ files! - Press a key..."),
            std::string::npos);
  EXPECT_EQ(trimmedRow(h.atWait(2), 25), "");
  EXPECT_EQ(h.app.names.downloadFileName, "LATE.MSG");
  EXPECT_EQ(h.app.profileNumber, 1);
}

TEST_F(MenusStep, AMarkThatFindsItsNameTakenIsReportedAndTheMenuKeepsTheFileWhole) {
  dir.write("ABCDEFGH.MSG", "mine");
  dir.write("ABCDEFGH#.MSG", "another");
  passEndedWithM();
  h.app.names = DownloadNames{"", "ABCDEFGH", "MSG", "ABCDEFGH.MSG", "ABCDEFGH.MSG"};
  h.keys->pushKeys("My\r\r\r");  // mark, yes, Enter to the report, Enter, Enter
  runMenusStep(h.app);
  const TextScreen& report = h.atWait(2);
  EXPECT_NE(trimmedRow(report, 25).find("Attempt to ReName - File Already Exists!"), std::string::npos);
  EXPECT_EQ(h.app.names.downloadFileName, "ABCDEFGH.MSG");
  EXPECT_EQ(h.app.names.baseName, "ABCDEFGH");
  EXPECT_EQ(h.app.names.downloadFilePath, "ABCDEFGH.MSG");
  EXPECT_TRUE(dir.exists("ABCDEFGH.MSG"));
  EXPECT_TRUE(dir.exists("ABCDEFGH#.MSG"));
}

}  // namespace
}  // namespace ms
