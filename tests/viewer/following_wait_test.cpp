#include "viewer/following_wait.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "console/pty.h"
#include "console/terminal_frontend.h"
#include "pass_fixture.h"

namespace ms::testing {
namespace {

using namespace std::chrono_literals;

// The wait at the end of a followed file, on a real terminal: the keys come from a
// pseudo-terminal while the wait is on, as a user's would.
class FollowingWaitOnATerminal : public PassFixture {
 protected:
  FollowingWaitOnATerminal() {
    unsetenv("LINES");
    unsetenv("COLUMNS");
    watcher = nullptr;
    kit->keys = nullptr;
    kit->console.frontend = openTerminalFrontend("xterm-256color", pty.out, pty.in);
  }
  // The terminal goes before the pseudo-terminal it writes to.
  ~FollowingWaitOnATerminal() override { kit->console.frontend.reset(); }

  Pty pty{80, 25};
  std::string path = dir.write("LIVE.MSG", "Msg #1\r\n");
};

TEST_F(FollowingWaitOnATerminal, AKeyTypedDuringTheWaitActsInThatWait) {
  FollowingWait wait(pv, path);
  const bool soundBefore = settings.sound;
  std::thread typist([&] {
    std::this_thread::sleep_for(200ms);
    pty.type("s");
  });
  EXPECT_TRUE(wait.wait());
  typist.join();
  EXPECT_NE(settings.sound, soundBefore) << "S was not acted on in the wait it was typed in";
  EXPECT_EQ(visibleRow(25).substr(0, 13), " Following...");
}

TEST_F(FollowingWaitOnATerminal, TheFileGrowingEndsTheWaitBeforeItsLook) {
  FollowingWait wait(pv, path);
  std::thread writer([&] {
    std::this_thread::sleep_for(100ms);
    std::ofstream(path, std::ios::app) << "more\r\n";
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(wait.wait());
  const auto waited = std::chrono::steady_clock::now() - start;
  writer.join();
  EXPECT_LT(waited, FileWatch::kLookEvery);
}

}  // namespace
}  // namespace ms::testing
