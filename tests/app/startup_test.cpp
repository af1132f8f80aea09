/*
 * Runs startUp on a headless App and checks what it leaves in the app: display flags, palette,
 * settings, phase, configuration, screen and installed error handler. The scratch directory comes
 * first in these tests, because startUp looks for its configuration file there; the command line
 * goes in through the HeadlessApp constructor, and the video mode and key presses are set before
 * the call. Screen text, played tunes and key waits are then read back to prove whether the start
 * was silent.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include "app/error_handler.h"
#include "app/headless_app.h"
#include "platform/ascii.h"
#include "console/palette.h"

namespace ms {
namespace {

TEST(StartUp, DisplayFlagsComeFromTheVideoModeAndTheLettersDAndQAnywhere) {
  struct Flags {
    int videoMode;
    const char* commandLine;
    bool singlePage, monochrome;
  };
  // The letters count inside words too: "/quick" holds a q and gives a single page, "ready" holds
  // a d and gives monochrome. Mode 7 turns both flags on even with an empty command line.
  const Flags table[] = {
      {3, "", false, false},        {3, "q", true, false},          {3, "d", false, true},
      {3, "Qd", true, true},        {3, "/quick", true, false},     {3, "ready", false, true},
      {3, "ABC XYZ", false, false}, {7, "", true, true},            {7, "abc", true, true},
  };
  for (const Flags& f : table) {
    SCOPED_TRACE(std::string(f.commandLine) + " on video mode " + std::to_string(f.videoMode));
    CurrentScratchDir dir;
    dir.write("MAILSIFT.DAT", goodConfiguration());
    HeadlessApp h(f.commandLine);
    h.keys->videoMode = f.videoMode;
    startUp(h.app);
    EXPECT_EQ(h.app.singlePageDisplay, f.singlePage);
    EXPECT_EQ(h.app.monochromePalette, f.monochrome);
    EXPECT_EQ(h.app.commandLine, upperCasedAscii(f.commandLine));
  }
}

// The byte \xe4 must come through unchanged, so the conversion can't depend on a locale. The q
// after it also ends the hex escape; a letter from a to f there would be read as part of the
// number.
TEST(StartUp, UpperCasesLettersAToZOnly) {
  EXPECT_EQ(upperCasedAscii("quick d\xe4q 1-z"), "QUICK D\xe4Q 1-Z");
}

TEST(StartUp, LoadsThePaletteLineOfTheDisplay) {
  struct Entry {
    const char* name;
    // A pointer to member lets one row check the same field in both palettes.
    int Palette::*field;
    int colour, monochrome;
  };
  const Entry entries[] = {
      {"backdrop", &Palette::backdrop, 0, 0},
      {"boxBackground", &Palette::boxBackground, 1, 0},
      {"infoLineBackground", &Palette::infoLineBackground, 2, 7},
      {"menuBackdrop", &Palette::menuBackdrop, 3, 7},
      {"accent", &Palette::accent, 4, 0},
      {"promptBackground", &Palette::promptBackground, 4, 7},
      {"boxText", &Palette::boxText, 7, 7},
      {"shadow", &Palette::shadow, 8, 15},
      {"highlight", &Palette::highlight, 10, 15},
      {"infoLineText", &Palette::infoLineText, 15, 0},
      {"blinkingNotice", &Palette::blinkingNotice, 20, 16},
      {"blinkingHelpWord", &Palette::blinkingHelpWord, 23, 23},
      {"actionText", &Palette::actionText, 15, 0},
      {"blinkingActionText", &Palette::blinkingActionText, 31, 16},
      {"messageText", &Palette::messageText, 3, 7},
      {"messageBackground", &Palette::messageBackground, 0, 0},
  };
  CurrentScratchDir dir;
  dir.write("MAILSIFT.DAT", goodConfiguration());
  HeadlessApp colour;
  startUp(colour.app);
  HeadlessApp monochrome("d");
  startUp(monochrome.app);
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(colour.app.palette.*e.field, e.colour);
    EXPECT_EQ(monochrome.app.palette.*e.field, e.monochrome);
  }
}

TEST(StartUp, GivesTheSettingsTheirStartValuesAndReadsTheConfiguration) {
  CurrentScratchDir dir;
  dir.write("mailsift.dat", goodConfiguration());  // found whatever its case on disk
  HeadlessApp h;
  // These values differ from the expected start values, so the checks below fail if startUp merely
  // leaves the settings, phase and cursor as it found them.
  h.app.settings.sound = true;
  h.app.settings.noEchoMode = NoEchoMode::off;
  h.app.phase = phase::reading;
  setCursorShape(h.app.console.screen, true, 0, 7);
  startUp(h.app);

  const Settings& s = h.app.settings;
  EXPECT_EQ(s.displayMode, DisplayMode::searchWords);
  EXPECT_FALSE(s.specialSearch);
  EXPECT_TRUE(s.upperCaseCheck);
  EXPECT_FALSE(s.sound);
  EXPECT_TRUE(s.lineWrapCheck);
  EXPECT_EQ(s.findBookmark, FindBookmark::none);
  EXPECT_EQ(s.noEchoMode, NoEchoMode::on);
  EXPECT_EQ(h.app.phase, phase::startUp);

  EXPECT_EQ(h.app.configuration.configFileName, "MAILSIFT.DAT");
  EXPECT_EQ(h.app.configuration.nameList, (NameList{"Ann Ward", "Bo Lind"}));
  EXPECT_EQ(h.app.configuration.profiles[0].firstLineMarker, "Msg #");

  const TextScreen& screen = h.app.console.screen;
  EXPECT_FALSE(screen.cursorVisible);
  EXPECT_EQ(screen.cursorStart, 3);
  EXPECT_EQ(screen.cursorEnd, 3);
  EXPECT_EQ(screen.activePage, 0);
  EXPECT_EQ(screen.visiblePage, 0);
  // 24 line ends separate 25 empty rows: nothing is left on the visible page.
  EXPECT_EQ(visibleText(screen), std::string(24, '\n'));
  EXPECT_TRUE(h.sound->played.empty());
  EXPECT_EQ(h.keys->waits, 0);
}

// The fallback is silent: no text on screen, no tune and no wait for a key.
TEST(StartUp, ReadsMaildrawWithoutAWordWhenMailsiftIsMissing) {
  CurrentScratchDir dir;
  dir.write("MAILDRAW.DAT", "CAP\r\nFrom:\r\n\r\n---\r\n~~\r\nCy Moss\r\n");
  HeadlessApp h;
  startUp(h.app);
  EXPECT_EQ(h.app.configuration.configFileName, "MAILDRAW.DAT");
  EXPECT_EQ(h.app.configuration.nameList, NameList{"Cy Moss"});
  EXPECT_EQ(visibleText(h.app.console.screen), std::string(24, '\n'));
  EXPECT_TRUE(h.sound->played.empty());
  EXPECT_EQ(h.keys->waits, 0);
}

TEST(StartUp, InstallsTheErrorHandlerForTheWholeRun) {
  CurrentScratchDir dir;
  dir.write("MAILSIFT.DAT", goodConfiguration());
  HeadlessApp h;
  startUp(h.app);
  // Set after startUp, which itself leaves the bookmark at none; otherwise the last check would
  // pass without the handler having run.
  h.app.settings.findBookmark = FindBookmark::yes;
  // A stored position of 0 or less drops the bookmark and goes on.
  int result = guarded(h.app.errorRoute, []() -> int { throw DosError(err::badRecordNumber, "seek 0"); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(h.app.settings.findBookmark, FindBookmark::none);
}

TEST(StartUp, AFailureToldOfWhileReadingTheConfigurationEndsTheProgram) {
  CurrentScratchDir dir;
  // A directory under the configuration's name is found but can't be read as a file, which brings
  // up the error message.
  dir.makeDirectory("MAILSIFT.DAT");
  HeadlessApp h;
  // Queued beforehand to acknowledge the message; the single wait recorded is the one this key
  // answers.
  h.keys->pushKeys("\r");
  EXPECT_EQ(h.endStatusOf(startUp), kExitStartUpFailed);
  ASSERT_EQ(h.keys->atWaits.size(), 1u);
  EXPECT_EQ(rowText(h.atWait(0), 0, 25).substr(2, 50), "Illegal FILENAME (too many or improper characters)");
}

}  // namespace
}  // namespace ms
