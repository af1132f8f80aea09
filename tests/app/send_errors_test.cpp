// Print and add failures in a whole pass, with the program's own error handler: it
// names the printer only while the printer is written, and reading goes on after
// the message has been acknowledged.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/error_handler.h"
#include "app/headless_app.h"
#include "app/reading_pass.h"
#include "platform/exit_notes.h"

namespace ms {
namespace {

namespace fs = std::filesystem;

class SendErrorsTest : public ::testing::Test {
 protected:
  SendErrorsTest() {
    App& app = h.app;
    app.palette = loadPalette(false);
    app.configuration.nameList = {"Ann Ward"};
    app.errorRoute.handler = [&app](const DosError& e) { return handleError(app, e); };
    app.phase = phase::filePicked;
    app.configuration.addToTable[0] = "LPT1:";
    app.configuration.addToTable[3] = "MISSING\\F3.SFT";
    app.configuration.addToTable[4] = "F4.SFT";
    // A spooler that takes the job and fails.
    fs::create_directories(dir / "bin");
    dir.write("bin/lp", "#!/bin/sh\n/bin/cat > /dev/null\nexit 1\n");
    fs::permissions(dir / "bin/lp", fs::perms::owner_all);
    setenv("PATH", (dir.path() + "/bin:" + savedPath).c_str(), 1);
  }
  ~SendErrorsTest() override { setenv("PATH", savedPath.c_str(), 1); }

  void typeAtWait(const Key& key) { h.keys->pushKey(key, 1L << 40); }
  std::string row25AtWait(size_t n) { return rowText(h.atWait(n), h.atWait(n).visiblePage, 25); }

  CurrentScratchDir dir;
  HeadlessApp h;
  Profile profile{"TXT", "Msg #", "", " * Origin:"};
  std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
};

TEST_F(SendErrorsTest, TheHandlersMessagesThenTheLastMessageAgain) {
  dir.write("MSGS.TXT", "Msg #1\r\nGreetings to Ann Ward\r\n * Origin: Test\r\n");
  const Key enter = Key::named(NamedKey::enter);
  for (const Key& k : {Key::character('P'), enter, Key::function(3), enter, Key::function(4), Key::character('M'),
                       Key::character('y')})
    typeAtWait(k);
  EXPECT_EQ(h.endStatusOf([&](App& app) { runPassOnFile(app, "MSGS.TXT", profile); }), -1);
  ASSERT_EQ(h.keys->atWaits.size(), 7u);
  EXPECT_EQ(row25AtWait(1).substr(11, 28), "PRINTER is probably OFF-LINE");
  std::string lastMessage = row25AtWait(2);
  EXPECT_EQ(lastMessage.rfind(" Last Message║ F#/H/N/R/P/F/B/M/C/D/U/L/S/E ║", 0), 0u) << lastMessage;
  EXPECT_EQ(row25AtWait(3).substr(12, 35), "DRIVE or PATH specified is INVALID!");
  EXPECT_EQ(row25AtWait(4), lastMessage);
  // F4 after the failures still adds the message.
  EXPECT_TRUE(fs::exists(dir / "F4.SFT"));
  EXPECT_EQ(h.app.phase, phase::returnToMenus);
}

// F1 and F2 named LPT1: and prn in the configuration print, as P does; no file of
// either name is made, and a failing lp is the printer's message, not a drive's.
TEST_F(SendErrorsTest, AnAddToEntryNamingThePrinterPrints) {
  dir.write("PRINTERS.DAT", "MSG TXT\r\nMsg #\r\n\r\n * Origin:\r\n^\r\nLPT1:\r\nprn\r\n~~\r\nAnn Ward\r\n");
  h.app.configuration.configFileName = "PRINTERS.DAT";
  readConfiguration(h.app.configuration);
  dir.write("MSGS.TXT", "Msg #1\r\nGreetings to Ann Ward\r\n * Origin: Test\r\n");
  dir.write("bin/lp", "#!/bin/sh\n/bin/cat >> \"" + dir.path() + "/printed\"\n");
  for (const Key& k : {Key::function(1), Key::function(2), Key::character('M'), Key::character('y')}) typeAtWait(k);
  EXPECT_EQ(h.endStatusOf([&](App& app) { runPassOnFile(app, "MSGS.TXT", profile); }), -1);
  const std::string message = "Msg #1\r\nGreetings to Ann Ward\r\n * Origin: Test\r\n\n\n\n\n\r\n";
  EXPECT_EQ(dir.read("printed"), message + message);
  for (const char* name : {"LPT1:.SFT", "LPT1:", "prn.SFT", "prn", "PRN.SFT"}) EXPECT_FALSE(fs::exists(dir / name)) << name;

  dir.write("bin/lp", "#!/bin/sh\n/bin/cat > /dev/null\nexit 1\n");
  h.keys->atWaits.clear();
  for (const Key& k : {Key::function(2), Key::named(NamedKey::enter), Key::character('M'), Key::character('y')})
    typeAtWait(k);
  EXPECT_EQ(h.endStatusOf([&](App& app) { runPassOnFile(app, "MSGS.TXT", profile); }), -1);
  ASSERT_GE(h.keys->atWaits.size(), 2u);
  EXPECT_EQ(row25AtWait(1).substr(11, 28), "PRINTER is probably OFF-LINE") << row25AtWait(1);
}

// No lp at all: each P is the printer's message on row 25, and the end of the run
// names the package that brings lp, once.
TEST_F(SendErrorsTest, NoLpIsNotedOnceForTheEndOfTheRun) {
  takeExitNotes();
  fs::remove(dir / "bin/lp");
  setenv("PATH", (dir / "bin").c_str(), 1);
  dir.write("MSGS.TXT", "Msg #1\r\nGreetings to Ann Ward\r\n * Origin: Test\r\n");
  const Key enter = Key::named(NamedKey::enter);
  for (const Key& k : {Key::character('P'), enter, Key::character('F'), enter, Key::character('M'), Key::character('y')})
    typeAtWait(k);
  EXPECT_EQ(h.endStatusOf([&](App& app) { runPassOnFile(app, "MSGS.TXT", profile); }), -1);
  ASSERT_GE(h.keys->atWaits.size(), 4u);
  for (size_t n : {1u, 3u}) EXPECT_EQ(row25AtWait(n).substr(4, 44), "Can't access PRINTER or DISK DRIVE specified") << n;
  EXPECT_EQ(takeExitNotes(), std::vector<std::string>{"no lp command on PATH: printing needs the cups-client package"});
}

// A file without any first line: the pass ends at once with its hint and no message
// on screen. P, F and F4 then send nothing: no job for lp, no bytes in F4.SFT.
TEST_F(SendErrorsTest, NothingToSendAtTheEndOfAPassThatShowedNone) {
  dir.write("MSGS.TXT", "no marker here\r\nnor here\r\n");
  dir.write("bin/lp", "#!/bin/sh\n/bin/cat >> \"" + dir.path() + "/printed\"\n");
  for (const Key& k : {Key::character('P'), Key::character('F'), Key::function(4), Key::character('M'),
                       Key::character('y')})
    typeAtWait(k);
  EXPECT_EQ(h.endStatusOf([&](App& app) { runPassOnFile(app, "MSGS.TXT", profile); }), -1);
  ASSERT_EQ(h.keys->atWaits.size(), 5u);
  EXPECT_NE(row25AtWait(0).find("...Check FIRST LINE Parameter!"), std::string::npos) << row25AtWait(0);
  for (size_t n = 1; n <= 3; ++n) EXPECT_EQ(row25AtWait(n), row25AtWait(0)) << n;
  EXPECT_EQ(h.sound->beeps, 3);
  EXPECT_FALSE(fs::exists(dir / "printed"));
  EXPECT_FALSE(fs::exists(dir / "F4.SFT"));
}

}  // namespace
}  // namespace ms
