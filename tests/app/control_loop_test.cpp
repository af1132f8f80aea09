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

// The whole road on the bundled examples: pick the first file, start a pass, read the
// first message, go back to the menus, leave.
TEST(ControlLoop, MenusThenAPassThenTheMenusAgainThenTheWayOut) {
  CurrentScratchDir dir;
  for (const auto& entry : std::filesystem::directory_iterator(MAILSIFT_SOURCE_DIR "/examples"))
    std::filesystem::copy_file(entry.path(), dir.path() / entry.path().filename());
  HeadlessApp h;
  startUp(h.app);
  h.keys->pushKeys("l\r");  // the picker; the first file
  h.keys->pushKeys("\r");   // file menu: on to the set-up menu
  h.keys->pushKeys("\r");   // set-up menu: start the pass
  // Keys the reader's polls do not see: they come when the program waits for a key,
  // that is once the first message is on screen.
  constexpr long onlyAtAWait = 1'000'000'000;
  for (const char* k : {"m", "y", "\x1b", "y"}) h.keys->pushKey(k, onlyAtAWait);
  EXPECT_EQ(h.endStatusOf(runControlLoop), 0);
  EXPECT_TRUE(anyWaitShows(h, 8, "Set Up Menu for:  DEC14.MSG"));
  EXPECT_TRUE(anyWaitShows(h, 1, "Msg #"));
  EXPECT_TRUE(anyWaitShows(h, 25, "Return to File Menu Options? (y/N)"));
  const TextScreen& last = h.keys->atWaits.back();
  EXPECT_EQ(rowBytes(last, 0, 4).substr(31, 15), "M A I L S I F T") << visibleText(last);
  EXPECT_NE(rowText(last, 0, 15).find("elete File"), std::string::npos);
  EXPECT_EQ(h.app.phase, phase::returnToMenus);
}

}  // namespace
}  // namespace ms
