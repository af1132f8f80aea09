#include "platform/printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/dos_error.h"
#include "platform/output_target.h"
#include "platform/exit_notes.h"
#include "support/fake_lp.h"
#include "support/error_number.h"
#include "support/scratch_dir.h"

namespace ms {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using testing::errorOf;

// The fake lp first on PATH, noting each run in "runs".
struct PrinterTest : ::testing::Test {
  testing::ScratchDir dir;
  testing::FakeLp lp{dir / "bin"};

  PrinterTest() { lp.logRunsIn(dir / "runs"); }

  // Appends its input to the file "printed".
  void recordingLp() { lp.recordJobsIn(dir / "printed"); }
  std::string printed() { return dir.read("printed"); }
  int runs() {
    std::string r = dir.read("runs");
    return static_cast<int>(std::count(r.begin(), r.end(), '\n'));
  }
};

std::string everyByteValue(size_t size) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>(i * 7 % 256);
  return s;
}

TEST_F(PrinterTest, TheJobArrivesExactly) {
  recordingLp();
  // Far more than a pipe holds, so the writer must wait for lp to read.
  for (const std::string& job : {std::string("line 1\r\nline 2\r\n\f"), everyByteValue(300000)}) {
    fs::remove(dir / "printed");
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    spoolPrintJob(job);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");  // lp's chatter must not reach the screen
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(printed(), job);
  }
  EXPECT_EQ(dir.read("runs"), "-s\n-s\n");  // its arguments, a line a run
}

TEST_F(PrinterTest, NoUsableLpIsDeviceUnavailable) {
  takeExitNotes();
  dir.write("empty/.keep", "");
  setenv("PATH", (dir / "empty").c_str(), 1);
  EXPECT_EQ(errorOf([] { spoolPrintJob("x"); }), err::deviceUnavailable);
  // Not executable, and a directory of that name: both passed over.
  dir.write("empty/lp", "#!/bin/sh\n");
  EXPECT_EQ(errorOf([] { spoolPrintJob("x"); }), err::deviceUnavailable);
  fs::create_directories(dir / "other/lp");
  setenv("PATH", (dir / "other").c_str(), 1);
  EXPECT_EQ(errorOf([] { spoolPrintJob("x"); }), err::deviceUnavailable);
  // Three tries, one note for the end of the run.
  EXPECT_EQ(takeExitNotes(), std::vector<std::string>{kNoLpNote});
  EXPECT_TRUE(takeExitNotes().empty());
}

TEST_F(PrinterTest, LpThatCannotRunIsDeviceUnavailable) {
  takeExitNotes();
  fs::permissions(dir.write("bin/lp", "#!/no/such/interpreter\n"), fs::perms::owner_all);  // over the fake
  EXPECT_EQ(errorOf([] { spoolPrintJob("x"); }), err::deviceUnavailable);
  EXPECT_TRUE(takeExitNotes().empty());  // lp is there: installing it again would not help
}

TEST_F(PrinterTest, LpFailingIsDeviceFault) {
  lp.readsThenExits(1);
  EXPECT_EQ(errorOf([] { spoolPrintJob("x"); }), err::deviceFault);
  // Quitting without reading a long job: a broken pipe, which must not end the program.
  lp.quitsWithoutReading();
  EXPECT_EQ(errorOf([] { spoolPrintJob(everyByteValue(300000)); }), err::deviceFault);
  lp.isKilled();
  EXPECT_EQ(errorOf([] { spoolPrintJob("x"); }), err::deviceFault);
}

TEST_F(PrinterTest, LpThatHangsIsTimedOut) {
  lp.hangs(30);
  EXPECT_EQ(errorOf([] { spoolPrintJob("x", 200ms); }), err::deviceTimeout);
  EXPECT_EQ(errorOf([] { spoolPrintJob(everyByteValue(300000), 200ms); }), err::deviceTimeout);
}

TEST(PrinterDevice, Names) {
  for (const char* name : {"LPT1:", "lpt1:", "LPT1", "prn", "PRN:"}) EXPECT_TRUE(isPrinterDevice(name)) << name;
  for (const char* name : {"LPT2", "LPT1.TXT", "", "F1.SFT", " LPT1:"}) EXPECT_FALSE(isPrinterDevice(name)) << name;
}

TEST_F(PrinterTest, PrinterTargetSpoolsOnceAtClose) {
  recordingLp();
  OutputTarget t = openOutputTarget("lpt1:");
  EXPECT_TRUE(t.printer);
  writeOutput(t, "one\r\n");
  writeOutput(t, "\f");
  EXPECT_FALSE(fs::exists(dir / "printed"));  // one job, sent whole
  closeOutput(t);
  closeOutput(t);
  EXPECT_EQ(printed(), "one\r\n\f");
  EXPECT_EQ(runs(), 1);
}

TEST_F(PrinterTest, FailedPrintIsNotSentAgainWhenClosedAgain) {
  lp.readsThenExits(1);
  OutputTarget t = openOutputTarget("PRN");
  writeOutput(t, "x");
  EXPECT_EQ(errorOf([&] { closeOutput(t); }), err::deviceFault);
  EXPECT_EQ(errorOf([&] { closeOutput(t); }), 0);
  EXPECT_EQ(runs(), 1);
}

}  // namespace
}  // namespace ms
