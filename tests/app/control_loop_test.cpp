#include "app/control_loop.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/headless_app.h"
#include "app/startup.h"

namespace ms {
namespace {

bool anyWaitShows(const HeadlessApp& h, int row, const std::string& text) {
  for (const TextScreen& s : h.keys->atWaits)
    if (rowText(s, s.visiblePage, row).find(text) != std::string::npos) return true;
  return false;
}

void copyExamples(const CurrentScratchDir& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(MAILSIFT_SOURCE_DIR "/examples"))
    if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), dir / entry.path().filename().string());
}

// The whole road on the bundled examples: pick the first file, start a pass, read the
// first message, go back to the menus, leave.
TEST(ControlLoop, MenusThenAPassThenTheMenusAgainThenTheWayOut) {
  CurrentScratchDir dir;
  copyExamples(dir);
  HeadlessApp h;
  startUp(h.app);
  h.keys->pushKeys("l\r");  // the picker; the first file
  h.keys->pushKeys("\r");   // file menu: on to the set-up menu
  h.keys->pushKeys("\r");   // set-up menu: start the pass
  // Keys the reader's polls do not see: they come when the program waits for a key,
  // that is once the first message is on screen.
  constexpr long onlyAtAWait = 1'000'000'000;
  for (const Key& k : testing::keysOf("my\x1by")) h.keys->pushKey(k, onlyAtAWait);
  EXPECT_EQ(h.endStatusOf(runControlLoop), 0);
  EXPECT_TRUE(anyWaitShows(h, 8, "Set Up Menu for:  DEC14.MSG"));
  EXPECT_TRUE(anyWaitShows(h, 1, "Msg #"));
  EXPECT_TRUE(anyWaitShows(h, 25, "Return to File Menu Options? (y/N)"));
  const TextScreen& last = h.keys->atWaits.back();
  EXPECT_EQ(rowBytes(last, 0, 4).substr(31, 15), "M A I L S I F T") << visibleText(last);
  EXPECT_NE(rowText(last, 0, 15).find("elete File"), std::string::npos);
  EXPECT_EQ(h.app.phase, phase::returnToMenus);
}

// H opens help from the set-up menu and from the message screen; Esc goes back to each.
TEST(ControlLoop, HelpFromTheSetUpMenuAndFromTheMessageScreen) {
  CurrentScratchDir dir;
  copyExamples(dir);
  HeadlessApp h;
  startUp(h.app);
  constexpr Key pgDn = Key::named(NamedKey::pgDn);
  h.keys->pushKeys("l\r\rh");  // pick the first file, on to the set-up menu, help
  h.keys->pushKey(pgDn);
  h.keys->pushKeys("\x1b\r");  // back to the set-up menu; start the pass
  constexpr long onlyAtAWait = 1'000'000'000;
  h.keys->pushKey(Key::character('h'), onlyAtAWait);
  h.keys->pushKey(pgDn, onlyAtAWait);
  h.keys->pushKey(pgDn, onlyAtAWait);
  for (const Key& k : testing::keysOf("\x1bmy\x1by")) h.keys->pushKey(k, onlyAtAWait);
  EXPECT_EQ(h.endStatusOf(runControlLoop), 0);

  std::vector<std::string> seen;  // what each wait showed, by a row that tells it
  for (const TextScreen& s : h.keys->atWaits) {
    std::string row1 = rowText(s, s.visiblePage, 1), row6 = rowText(s, s.visiblePage, 6);
    std::string row8 = rowText(s, s.visiblePage, 8), row25 = rowText(s, s.visiblePage, 25);
    if (row6.find("MAILSIFT Hot Keys:") != std::string::npos) seen.push_back("hot keys");
    else if (row8.find("Reading:  DEC14.MSG") != std::string::npos) seen.push_back("file names");
    else if (row1.find("Information Line Key") != std::string::npos && row25.find("MS =") != std::string::npos)
      seen.push_back("information line");
    else if (row8.find("Set Up Menu for:  DEC14.MSG") != std::string::npos) seen.push_back("set-up");
    else if (row1.rfind("Msg #", 0) == 0) seen.push_back(row25.find("(y/N)") == std::string::npos ? "message" : "question");
  }
  // Help opens again on the screen shown last, still intact on text page 3.
  std::vector<std::string> road = {"set-up", "hot keys", "file names", "set-up", "message", "file names",
                                   "information line", "hot keys", "message", "question"};
  seen.resize(std::min(seen.size(), road.size()));
  EXPECT_EQ(seen, road);
}

// Help from the set-up menu, back with Esc; the download file goes meanwhile, so the
// pass that Enter starts finds nothing. Row 25 says so on either display, and the
// file menu comes back.
TEST(ControlLoop, AFileGoneAfterHelpFromTheSetUpMenuIsReported) {
  for (bool singlePage : {false, true}) {
    SCOPED_TRACE(singlePage ? "single page" : "multi-page");
    CurrentScratchDir dir;
    copyExamples(dir);
    HeadlessApp h(singlePage ? "Q" : "");
    startUp(h.app);
    ASSERT_EQ(h.app.singlePageDisplay, singlePage);
    // Waits: the file menu, the picker, the file menu, the set-up menu, help, the
    // set-up menu again (the file removed there), the message, the file menu.
    constexpr size_t kBackFromHelp = 5, kMessage = 6;
    h.keys->beforeWait = [&](size_t n) {
      if (n == kBackFromHelp) std::filesystem::remove(dir / "DEC14.MSG");
    };
    h.keys->pushKeys("l\r\rh\x1b\r\r\x1by");
    EXPECT_EQ(h.endStatusOf(runControlLoop), 0);
    ASSERT_GT(h.keys->atWaits.size(), kMessage + 1);
    const TextScreen& back = h.atWait(kBackFromHelp);
    EXPECT_NE(rowText(back, back.visiblePage, 8).find("Set Up Menu for:  DEC14.MSG"), std::string::npos)
        << visibleText(back);
    const TextScreen& message = h.atWait(kMessage);
    EXPECT_EQ(rowText(message, message.visiblePage, 25).substr(14, 29), "Unable to find FILE specified")
        << visibleText(message);
    const TextScreen& menu = h.atWait(kMessage + 1);
    EXPECT_NE(rowText(menu, menu.visiblePage, 8).find("File Menu Options (file name):  DEC14.MSG"), std::string::npos)
        << visibleText(menu);
  }
}

// A pass that cannot open its file is no pick: the next Enter from the file menu
// keeps the mode the pick gave.
TEST(ControlLoop, APickedFileThatCannotBeOpenedTurnsNoEchoOnce) {
  CurrentScratchDir dir;
  copyExamples(dir);
  HeadlessApp h;
  startUp(h.app);
  // Waits: the file menu, the picker, the file menu, the set-up menu (the file removed
  // there), the message, the file menu, the set-up menu again, the exit question.
  constexpr size_t kSetUp = 3, kMessage = 4, kSetUpAgain = 6;
  h.keys->beforeWait = [&](size_t n) {
    if (n == kSetUp) std::filesystem::remove(dir / "DEC14.MSG");
  };
  h.keys->pushKeys("l\r\r\r\r\r\x1by");
  EXPECT_EQ(h.endStatusOf(runControlLoop), 0);
  ASSERT_GT(h.keys->atWaits.size(), kSetUpAgain);
  const TextScreen& message = h.atWait(kMessage);
  EXPECT_EQ(rowText(message, message.visiblePage, 25).substr(14, 29), "Unable to find FILE specified");
  for (size_t n : {kSetUp, kSetUpAgain}) {
    const TextScreen& setUp = h.atWait(n);
    EXPECT_NE(rowText(setUp, 0, 15).find("No(E)cho Mode:  OFF"), std::string::npos) << n << visibleText(setUp);
  }
  EXPECT_EQ(h.app.settings.noEchoMode, NoEchoMode::off);
}

}  // namespace
}  // namespace ms
