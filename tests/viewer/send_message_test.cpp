#include "viewer/send_message.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pass_fixture.h"
#include "support/fake_lp.h"

namespace ms::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kAddEnd = "\n\n\n\n\r\n";

// The code page 437 bytes of a row.
std::string bytesOf(const std::array<Cell, kScreenColumns>& cells) {
  std::string bytes;
  for (const Cell& c : cells) bytes += static_cast<char>(c.ch);
  return bytes;
}

std::string padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string contentsOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The message screen with a fake `lp` first on PATH that appends each job to
// "printed", and the printer device as entry 0 of the add-to table.
class SendTest : public PassFixture {
 protected:
  SendTest() {
    lp.recordJobsIn((dir.path / "printed").string());
    addToTable[0] = "LPT1:";
    show({"Line one", "Line two"});
  }

  std::string printed() { return contentsOf(dir.path / "printed"); }
  // An add-to entry naming a file of the scratch directory.
  std::string entryFile(int index, const std::string& name) {
    addToTable[index] = dir.dosDir() + name;
    return (dir.path / name).string();
  }
  // Row 25 at the last render asked for, the moment the message went out.
  const std::array<Cell, kScreenColumns>& rowAtSend() { return watcher->rowsAtRenders.back(); }

  const std::string message = "Line one\r\nLine two\r\n";
  FakeLp lp{(dir.path / "bin").string()};
};

TEST_F(SendTest, PrintEndsWithFourLineFeedsAndFWithASingleFormFeed) {
  typeKey('P');
  EXPECT_EQ(printed(), message + std::string(kAddEnd));
  typeKeys("Ffp");
  EXPECT_EQ(printed(), message + std::string(kAddEnd) + message + "\f" + message + "\f" + message + std::string(kAddEnd));
}

TEST_F(SendTest, TheInformationLineSaysWhereTheMessageGoesAndComesBack) {
  std::string before = visibleRow(25);
  int colourBefore = info.actionColour;
  typeKey('P');
  const auto& cells = rowAtSend();
  // A blank, the diamond over the second blank of "  Printing", the text to column
  // 66 and the page field.
  EXPECT_EQ(bytesOf(cells), padded(" \x04" + padded("Printing message to LPT1:", 64) + "\xBA Pg 1 of 1", 80));
  EXPECT_EQ(cells[1].fg, palette.blinkingActionText);
  EXPECT_EQ(cells[1].bg, palette.infoLineBackground);
  EXPECT_EQ(cells[2].fg, palette.actionText);
  EXPECT_EQ(visibleRow(25), before);
  EXPECT_EQ(info.actionColour, colourBefore);
  EXPECT_FALSE(info.deviceActionShown);

  entryFile(4, "F4.SFT");
  typeKey(fn(4));
  // Columns 3 to 66 hold the text, cut there when the scratch directory is long.
  const std::string adding = "Adding message to " + dir.dosDir() + "F4.SFT";
  EXPECT_EQ(bytesOf(rowAtSend()).substr(0, 2 + std::min<size_t>(adding.size(), 64)),
            " \x04" + adding.substr(0, 64));
  EXPECT_EQ(visibleRow(25), before);
}

TEST_F(SendTest, AddingTwiceAppendsTwoCopiesThroughADosName) {
  fs::create_directories(dir.path / "saved");
  // Backslashes and a directory spelt in another case: resolved by the disk layer.
  std::string dosDir = dir.path.string();
  for (char& c : dosDir)
    if (c == '/') c = '\\';
  addToTable[3] = dosDir + "\\SAVED\\F3.SFT";
  typeKeys({fn(3), fn(3)});
  std::string copy = message + std::string(kAddEnd);
  EXPECT_EQ(contentsOf(dir.path / "saved" / "F3.SFT"), copy + copy);
}

TEST_F(SendTest, EachFunctionKeyWritesItsOwnEntry) {
  // Alt+F2 is entry 12, not entry 2.
  std::string two = entryFile(2, "F2.SFT"), twelve = entryFile(12, "AF2.SFT");
  typeKey(altFn(2));
  EXPECT_FALSE(fs::exists(two));
  EXPECT_EQ(contentsOf(twelve), message + std::string(kAddEnd));
  fs::remove(twelve);
  for (int i = 1; i <= 20; ++i) entryFile(i, std::string("E").append(std::to_string(i)).append(".SFT"));
  for (int i = 0; i < 10; ++i) typeKeys({fn(1 + i), altFn(1 + i)});
  for (int i = 1; i <= 20; ++i)
    EXPECT_EQ(contentsOf(dir.path / std::string("E").append(std::to_string(i)).append(".SFT")),
              message + std::string(kAddEnd)) << i;
}

TEST_F(SendTest, AnEmptyEntryDoesNothingAtAll) {
  addToTable[0].clear();
  std::string before = visibleText(screenModel());
  typeKeys({chr('P'), chr('F'), fn(3), altFn(3)});
  EXPECT_EQ(visibleText(screenModel()), before);
  EXPECT_TRUE(watcher->rowsAtRenders.empty());
  EXPECT_FALSE(fs::exists(dir.path / "printed"));
  EXPECT_EQ(beeps(), 0);
  EXPECT_EQ(tunesPlayed(), 0u);
}

// No message shown yet in the pass: before the first one is ready, or at the end of
// a pass that showed none (no first line found, or none with a search word). The
// key is refused as E is then, and nothing goes to the printer or a file.
class NothingShownTest : public PassFixture {
 protected:
  NothingShownTest() { lp.recordJobsIn((dir.path / "printed").string()); }
  FakeLp lp{(dir.path / "bin").string()};
};

TEST_F(NothingShownTest, PrintAndAddKeysOnlyBeep) {
  addToTable[0] = "LPT1:";
  addToTable[1] = dir.dosDir() + "F1.SFT";
  addToTable[11] = dir.dosDir() + "AF1.SFT";
  struct When {
    const char* what;
    Phase phase;
    int64_t processed;
  };
  for (const When& w : {When{"reading, nothing ready", phase::reading, 0},
                        When{"last message, no first line found", phase::lastMessage, 0},
                        When{"last message, none with a search word", phase::lastMessage, 12}}) {
    SCOPED_TRACE(w.what);
    phase = w.phase;
    counters.messagesProcessed = w.processed;
    const std::string before = visibleText(screenModel());
    const int beepsBefore = beeps();
    typeKeys({chr('P'), chr('F'), chr('f'), fn(1), altFn(1)});
    EXPECT_EQ(beeps() - beepsBefore, 5);
    EXPECT_EQ(visibleText(screenModel()), before);
    EXPECT_TRUE(watcher->rowsAtRenders.empty());
    }
  EXPECT_FALSE(fs::exists(dir.path / "printed"));
  EXPECT_FALSE(fs::exists(dir.path / "F1.SFT"));
  EXPECT_FALSE(fs::exists(dir.path / "AF1.SFT"));
  // An empty entry stays silent: that key does nothing at all.
  addToTable[2].clear();
  const int beepsBefore = beeps();
  typeKey(fn(2));
  EXPECT_EQ(beeps(), beepsBefore);
}

TEST_F(SendTest, AfterACleanoutTheAsteriskIsWritten) {
  show({"one\ttwo", "bell\a"});
  typeKeys("CP");
  EXPECT_EQ(printed(), "one*two\r\nbell*\r\n" + std::string(kAddEnd));
}

// The handler of the error route sees the line of the step it interrupts; it keeps
// the number, that line and whether the printer was named, and gives the step up.
class SendFailureTest : public SendTest {
 protected:
  SendFailureTest() {
    errorRoute.handler = [this](const DosError& e) {
      reported.push_back(e.number);
      rowsAtError.push_back(visibleRow(25));
      printerNamed.push_back(e.device == FailedDevice::printer);
      return Resume::abandonStep;
    };
  }
  std::vector<int> reported;
  std::vector<std::string> rowsAtError;
  std::vector<bool> printerNamed;
};

TEST_F(SendFailureTest, AFailureGoesToTheHandlerAndTheScreenGoesOn) {
  std::string screenBefore = visibleText(screenModel());
  std::array<Cell, kScreenColumns> lineBefore = screenModel().pages[0][24];
  addToTable[3] = dir.dosDir() + "missing/F3.SFT";
  addToTable[4] = "/dev/full";  // a device: no file to add to
  addToTable[8] = "prn";         // an add-to entry naming the printer
  lp.readsThenExits(1);
  typeKeys({fn(3), fn(4), chr('P'), fn(8)});
  EXPECT_EQ(reported, (std::vector<int>{err::pathNotFound, err::badFileName, err::deviceFault, err::deviceFault}));
  EXPECT_EQ(printerNamed, (std::vector<bool>{false, false, true, true}));
  ASSERT_EQ(rowsAtError.size(), 4u);
  EXPECT_NE(rowsAtError[0].find(("Adding message to " + addToTable[3]).substr(0, 64)), std::string::npos);
  EXPECT_NE(rowsAtError[2].find("Printing message to LPT1:"), std::string::npos);
  EXPECT_NE(rowsAtError[3].find("Printing message to prn"), std::string::npos);
  // Everything as it was, and the keys after a failure are still acted on.
  EXPECT_EQ(visibleText(screenModel()), screenBefore);
  EXPECT_EQ(screenModel().pages[0][24], lineBefore);
  EXPECT_FALSE(info.deviceActionShown);
  std::string good = entryFile(5, "F5.SFT");
  typeKeys({fn(3), fn(5)});
  EXPECT_EQ(contentsOf(good), message + std::string(kAddEnd));
  EXPECT_EQ(reported.size(), 5u);
}

TEST_F(SendFailureTest, AFileThatCannotBeWrittenKeepsWhatItHeld) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes anyway";
  std::string locked = dir.write("LOCKED.SFT", "kept\r\n");
  fs::permissions(locked, fs::perms::owner_read);
  fs::create_directories(dir.path / "shut");
  fs::permissions(dir.path / "shut", fs::perms::owner_read | fs::perms::owner_exec);
  addToTable[6] = locked;
  addToTable[7] = dir.dosDir() + "shut/F7.SFT";
  typeKeys({fn(6), fn(7)});
  fs::permissions(dir.path / "shut", fs::perms::owner_all);
  EXPECT_EQ(reported, (std::vector<int>{err::permissionDenied, err::permissionDenied}));
  EXPECT_EQ(contentsOf(locked), "kept\r\n");
  EXPECT_FALSE(fs::exists(dir.path / "shut" / "F7.SFT"));
}

}  // namespace
}  // namespace ms::testing
