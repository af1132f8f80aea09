/*
 * Checks that a wait on a file ends with true after a write and with false once a stop signal has
 * come, and that StopSignals respects and restores the signal dispositions it finds. The watch
 * takes the stop descriptor, so StopSignals is made first.
 */
#include "platform/file_watch.h"

#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/stop_signals.h"
#include "support/scratch_dir.h"

namespace ms {
namespace {

using testing::ScratchDir;

TEST(FileWatch, AWaitEndsOnAWriteAndWithFalseOnAStopSignal) {
  ScratchDir dir("watch");
  const std::string path = dir.write("LIVE.MSG", "one\r\n");
  const StopSignals stop;
  FileWatch watch(path, stop.fd());
  ASSERT_TRUE(watch.watching());
  // The write comes from another thread while the wait is on, as a writer's would.
  std::thread writer([&] { std::ofstream(path, std::ios::app) << "two\r\n"; });
  EXPECT_TRUE(watch.wait());
  writer.join();
  EXPECT_EQ(stop.received(), 0);
  ::raise(SIGINT);
  EXPECT_EQ(stop.received(), SIGINT);
  EXPECT_FALSE(watch.wait());
}

TEST(FileWatch, WhatInotifyCannotWatchIsLookedAtAgainAfterAWhile) {
  ScratchDir dir("watch");
  FileWatch watch(dir / "not-there.MSG", -1);
  EXPECT_FALSE(watch.watching());
  EXPECT_TRUE(watch.wait());  // the poll's sleep, with nothing to wake it
}

TEST(StopSignals, ASignalIgnoredByTheStarterStaysIgnoredAndDispositionsComeBack) {
  struct sigaction before {};
  ::signal(SIGTERM, SIG_IGN);
  {
    // SIG_IGN has to be in place before this is built, as the disposition found then decides; the
    // raise is neither recorded nor ends the process.
    const StopSignals stop;
    ::raise(SIGTERM);
    EXPECT_EQ(stop.received(), 0);
  }
  ::sigaction(SIGTERM, nullptr, &before);
  EXPECT_EQ(before.sa_handler, SIG_IGN);
  ::signal(SIGTERM, SIG_DFL);
}

}  // namespace
}  // namespace ms
