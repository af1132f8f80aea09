/*
 * Feeds DOS error numbers to the error handler on a headless console, either by running startUp
 * without a usable configuration or by calling handleError directly, and checks what the user
 * sees, hears and can do next. Keys are queued before the call, because a wait with nothing left
 * to take throws ScriptExhausted. Messages are read from the screens kept at the waits, while
 * whatever the handler puts back afterwards is read from the live console. The outcome is a Resume
 * value or a ProgramEnd, whose status endStatusOf returns. The closing table checks the choice of
 * action by itself, with no App.
 */
#include "app/error_handler.h"

#include <gtest/gtest.h>

#include "app/headless_app.h"
#include "app/startup.h"

namespace ms {
namespace {

// Fills out to a full screen row for comparison with rowText: 3 characters get 77 blanks. The text
// must not be longer than width, since the unsigned subtraction would wrap round to a huge count.
// Length is counted in bytes, so this suits plain ASCII texts and not the box-drawing rows.
std::string padded(const std::string& text, size_t width = 80) {
  return text + std::string(width - text.size(), ' ');
}

// The rows 8 to 15 of the missing-configuration box, columns 1 to 80.
const char* const kBoxRows[] = {
    "                ╔═════════════════════════════════════════════╗                 ",
    "                ║                                             ║                 ",
    "                ║     CAN'T FIND ANY MAIL????.DAT FILES!      ║                 ",
    "                ║        They must be located in the          ║                 ",
    "                ║        default Drive and Directory!         ║                 ",
    "                ║                                             ║                 ",
    "                ║          Press Esc key to exit...           ║                 ",
    "                ╚═════════════════════════════════════════════╝                 ",
};

// Goes over all 25 rows, so that stray text or colour outside the box fails as well. The
// foreground is compared inside the box alone, because a blank on background 0 shows none.
void expectMissingConfigurationBox(const TextScreen& s, int fg, int bg) {
  for (int row = 1; row <= 25; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    // Row 8 is kBoxRows[0] and row 15 is kBoxRows[7]; the range test must come first, as it guards
    // the index.
    bool boxRow = row >= 8 && row <= 15;
    EXPECT_EQ(rowText(s, 0, row), boxRow ? std::string(kBoxRows[row - 8]) : std::string(80, ' '));
    for (int column = 1; column <= 80; ++column) {
      // The 16 leading blanks of a box row put the left border in column 17. With 47 columns of
      // box the right border falls in column 63, and 17 blanks complete the 80.
      bool inBox = boxRow && column >= 17 && column <= 63;
      const Cell& cell = cellAt(s, 0, row, column);
      EXPECT_EQ(cell.bg, inBox ? bg : 0) << "column " << column;
      if (inBox) {
        EXPECT_EQ(cell.fg, fg) << "column " << column;
      }
    }
  }
}

// Parses the alert from a newly made TuneState, so that the expected notes take nothing over from
// a tune parsed before.
ParsedTune alertNotes() {
  TuneState fresh;
  return parseTune(fresh, tunes::alertTune);
}

// The directory holds no configuration at all. The sound setting is left as a new App has it, with
// which an ordinary message stays silent (see `quiet` further down), yet the alert is expected
// here.
TEST(MissingConfiguration, BoxInBoxTextOnAccentWithTheAlertWhateverTheSoundAndOnlyEscEnds) {
  CurrentScratchDir empty;
  HeadlessApp h;
  h.keys->pushKeys("x\r");
  h.keys->pushKey(Key::named(NamedKey::up));
  h.keys->pushKeys("\x1b");
  EXPECT_EQ(h.endStatusOf(startUp), kExitStartUpFailed);
  EXPECT_TRUE(h.keys->scriptEmpty());
  // Four keys, x, Enter, Up and Esc, make four waits. The check is an ASSERT because atWait(3)
  // below would throw on a shorter list.
  ASSERT_EQ(h.keys->atWaits.size(), 4u);
  expectMissingConfigurationBox(h.atWait(0), 7, 4);
  // The wait that takes Esc still shows the same box, so the three refused keys changed nothing on
  // the screen.
  expectMissingConfigurationBox(h.atWait(3), 7, 4);
  ASSERT_EQ(h.sound->played.size(), 1u);
  EXPECT_EQ(h.sound->played[0].notes, alertNotes().notes);
  // A missing file at start-up leads to tryOtherConfiguration, so the name left here is the second
  // one tried: the box comes after both have failed.
  EXPECT_EQ(h.app.configuration.configFileName, "MAILDRAW.DAT");
}

// Monochrome can be asked for by the letter d on the command line or follow from video mode 7.
// Both must turn the box from 7 on 4 into 0 on 7.
TEST(MissingConfiguration, MonochromeExchangesAccentAndBoxText) {
  for (bool byVideoMode : {false, true}) {
    SCOPED_TRACE(byVideoMode ? "video mode 7" : "letter D");
    CurrentScratchDir empty;
    HeadlessApp h(byVideoMode ? "" : "d");
    // Must be set before startUp runs, as the palette is expected to follow from it.
    if (byVideoMode) h.keys->videoMode = 7;
    h.keys->pushKeys("\x1b");
    EXPECT_THROW(startUp(h.app), ProgramEnd);
    ASSERT_EQ(h.keys->atWaits.size(), 1u);
    expectMissingConfigurationBox(h.atWait(0), 0, 7);
  }
}

// Four keys are queued and none ends the box, so the fifth wait finds the script empty and throws.
// That exception is the proof that the program was still waiting.
TEST(MissingConfiguration, KeysOtherThanEscLeaveTheBoxWaiting) {
  CurrentScratchDir empty;
  HeadlessApp h;
  h.keys->pushKeys("q\rn ");
  EXPECT_THROW(startUp(h.app), ScriptExhausted);
  expectMissingConfigurationBox(h.app.console.screen, 7, 4);
}

TEST(BadFormat, LineAtTheTopOfTheEmptyScreenAndOnlyEscEnds) {
  CurrentScratchDir dir;
  // The file breaks off after two lines, where a readable configuration goes on to its last-line
  // marker and names. Reading past the end at start-up gives the badConfiguration action instead
  // of a try at the other name.
  dir.write("MAILSIFT.DAT", "MSG\r\nMsg #\r\n");
  HeadlessApp h;
  h.keys->pushKeys("x\r\x1b");
  EXPECT_EQ(h.endStatusOf(startUp), kExitStartUpFailed);
  ASSERT_EQ(h.keys->atWaits.size(), 3u);
  const TextScreen& s = h.atWait(0);
  // The 24 line breaks separate 25 rows, so this also says that rows 2 to 25 are empty.
  EXPECT_EQ(visibleText(s), "Bad format in DAT file, can't continue (press ESC to exit)." + std::string(24, '\n'));
  EXPECT_EQ(s.row, 2);
  EXPECT_EQ(s.column, 1);
  EXPECT_TRUE(h.sound->played.empty());

  // A second App in the same directory meets the same broken file. Enter alone must leave it
  // waiting, which shows as an exhausted script.
  HeadlessApp waiting;
  waiting.keys->pushKeys("\r");
  EXPECT_THROW(startUp(waiting.app), ScriptExhausted);
}

// One error as raised and the message it must give. `column` counts from 1 and is where the text
// begins; `printing` selects the failed device passed in the DosError.
struct RowMessageCase {
  int number;
  Phase phase;
  bool printing;
  int column;
  const char* text;
};

// A number can stand for several messages: 25 differs by device alone, 76 by phase alone, and the
// two rows of 64 differ in both.
const RowMessageCase kRowMessages[] = {
    {24, phase::reading, true, 14, "PRINTER is probably turned OFF"},
    {25, phase::reading, true, 12, "PRINTER is probably OFF-LINE"},
    {25, phase::reading, false, 6, "Probable HARDWARE ERROR in specified drive"},
    {27, phase::reading, true, 11, "PRINTER out of paper or not turned ON"},
    {53, phase::noFile, false, 15, "Unable to find FILE specified"},
    {57, phase::noFile, false, 8, "I/O Error...check for unformatted DISK!"},
    {58, phase::returnToMenus, false, 8, "Attempt to ReName - File Already Exists!"},
    {61, phase::reading, false, 12, "DISK in specified drive is FULL"},
    {64, phase::reading, true, 11, "Illegal PRINTER device specified"},
    {64, phase::noFile, false, 3, "Illegal FILENAME (too many or improper characters)"},
    {68, phase::reading, false, 5, "Can't access PRINTER or DISK DRIVE specified"},
    {70, phase::lastMessage, false, 7, "DISK in specified drive is WRITE PROTECTED"},
    {71, phase::filePicked, false, 5, "DISK MISSING from drive or drive DOOR is OPEN"},
    {72, phase::noFile, false, 13, "DISK in specified drive is FLAWED"},
    {76, phase::reading, false, 15, "Unable to find PATH specified"},
    {76, phase::startUp, false, 13, "DRIVE or PATH specified is INVALID!"},
};

TEST(RowMessages, EachAtItsColumnWithTheBlinkingAcknowledgementThenAbandon) {
  for (const RowMessageCase& m : kRowMessages) {
    SCOPED_TRACE(m.text);
    HeadlessApp h;
    // handleError is called without startUp, so the palette has to be loaded here for the colour
    // checks to hold.
    h.app.palette = loadPalette(false);
    h.app.phase = m.phase;
    h.keys->pushKeys("\r");
    EXPECT_EQ(handleError(h.app, DosError(m.number, "test", m.printing ? FailedDevice::printer : FailedDevice::disk)), Resume::abandonStep);
    ASSERT_EQ(h.keys->atWaits.size(), 1u);
    const TextScreen& s = h.atWait(0);
    std::string text = m.text;
    EXPECT_EQ(rowText(s, 0, 25), padded(std::string(m.column - 1, ' ') + text + " - <ENTER> to continue..."));
    // The column just after the text. "PRINTER is probably turned OFF" has 30 characters from
    // column 14, so ack is 44, a blank, and the hyphen checked below is in column 45.
    int ack = m.column + static_cast<int>(text.size());
    EXPECT_EQ(cellAt(s, 0, 25, 1).bg, 4);
    EXPECT_EQ(cellAt(s, 0, 25, m.column).fg, 15);
    EXPECT_EQ(cellAt(s, 0, 25, m.column).bg, 4);
    // 31 is 15 plus 16, the same bright white with the text-mode blink added.
    EXPECT_EQ(cellAt(s, 0, 25, ack + 1).fg, 31);
    EXPECT_EQ(cellAt(s, 0, 25, ack + 1).bg, 4);
    // Together with column 1 this shows that the coloured bar runs the full width, beyond the text
    // at both ends.
    EXPECT_EQ(cellAt(s, 0, 25, 80).bg, 4);
    for (int row = 1; row <= 24; ++row) EXPECT_EQ(rowText(s, 0, row), std::string(80, ' '));
  }
}

// Five keys give five waits but a single tune: a refused key neither ends the message nor sounds
// the alert again.
TEST(RowMessages, OnlyEnterGoesOnAndTheAlertSoundsWithSoundOn) {
  HeadlessApp h;
  h.app.palette = loadPalette(false);
  h.app.phase = phase::noFile;
  h.app.settings.sound = true;
  h.keys->pushKeys("x\x1b ");
  h.keys->pushKey(Key::named(NamedKey::pgDn));
  h.keys->pushKeys("\r");
  EXPECT_EQ(handleError(h.app, DosError(err::diskFull, "test")), Resume::abandonStep);
  EXPECT_EQ(h.keys->atWaits.size(), 5u);
  ASSERT_EQ(h.sound->played.size(), 1u);
  EXPECT_EQ(h.sound->played[0].notes, alertNotes().notes);

  HeadlessApp quiet;
  quiet.keys->pushKeys("\r");
  handleError(quiet.app, DosError(err::diskFull, "test"));
  EXPECT_TRUE(quiet.sound->played.empty());

  // A file not found is told without the alarm, sound on or not.
  HeadlessApp missing;
  missing.app.phase = phase::noFile;
  missing.app.settings.sound = true;
  missing.keys->pushKeys("\r");
  EXPECT_EQ(handleError(missing.app, DosError(err::fileNotFound, "test")), Resume::abandonStep);
  EXPECT_TRUE(missing.sound->played.empty());
}

// What replaces the message depends on the phase. The menus get a blank row in their own colours,
// while the reading phase calls the drawInfoLine hook.
TEST(RowMessages, RowTwentyFiveComesBackBlankInTheMenusAndAsTheInfoLineOnTheMessageScreen) {
  HeadlessApp menus;
  menus.app.palette = loadPalette(false);
  menus.app.phase = phase::returnToMenus;
  menus.keys->pushKeys("\r");
  int infoLines = 0;
  menus.app.shared.drawInfoLine = [&] { ++infoLines; };
  handleError(menus.app, DosError(err::diskNotReady, "test"));
  // Read from the live screen, since the row is restored after Enter and the kept screen still
  // shows the message.
  EXPECT_EQ(rowText(menus.app.console.screen, 0, 25), std::string(80, ' '));
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(cellAt(menus.app.console.screen, 0, 25, column).fg, 0);
    EXPECT_EQ(cellAt(menus.app.console.screen, 0, 25, column).bg, 3);
  }
  // Both Apps add to the same counter, so this zero has to be checked before the second one runs.
  EXPECT_EQ(infoLines, 0);

  HeadlessApp reading;
  reading.app.palette = loadPalette(false);
  reading.app.phase = phase::reading;
  reading.app.shared.drawInfoLine = [&] { ++infoLines; };
  reading.keys->pushKeys("\r");
  handleError(reading.app, DosError(err::deviceTimeout, "test"));
  EXPECT_EQ(infoLines, 1);
}

TEST(RowMessages, RenameClashOutsideThePassTakesTheMarkOffTheName) {
  HeadlessApp h;
  h.app.phase = phase::noFile;
  // In order: directory, base name, extension, file name and full path. The mark # is in the base
  // name and file name, while the full path is already without it.
  h.app.names = {"BBS\\", "REPORT#", "MSG", "REPORT#.MSG", "BBS\\REPORT.MSG"};
  h.keys->pushKeys("\r");
  EXPECT_EQ(handleError(h.app, DosError(err::fileAlreadyExists, "test")), Resume::abandonStep);
  EXPECT_EQ(h.app.names.baseName, "REPORT");
  EXPECT_EQ(h.app.names.downloadFileName, "REPORT.MSG");
  EXPECT_EQ(h.app.names.downloadFilePath, "BBS\\REPORT.MSG");

  // During a pass the clash belongs to the print-and-add step; the names stay.
  HeadlessApp pass;
  pass.app.phase = phase::reading;
  pass.app.names = h.app.names;
  // A marked base name gives the handler something to strip; the Resume value is the same as
  // above, so the name alone tells the two phases apart.
  pass.app.names.baseName = "REPORT!";
  pass.keys->pushKeys("\r");
  EXPECT_EQ(handleError(pass.app, DosError(err::fileAlreadyExists, "test")), Resume::abandonStep);
  EXPECT_EQ(pass.app.names.baseName, "REPORT!");
}

// No key is queued, so a wait would throw. The three errors run on one App and the state carries
// over: the second is handled in the noFile phase that the first left behind.
TEST(SilentErrors, AreHandledWithoutAKeyOrATune) {
  HeadlessApp h;
  h.app.settings.sound = true;
  h.app.phase = phase::setUpOnTitle;
  h.app.names.downloadFileName = "DEC22.MSG";
  EXPECT_EQ(handleError(h.app, DosError(err::fileNotFound, "test")), Resume::continueAfter);
  EXPECT_EQ(h.app.phase, phase::noFile);
  EXPECT_EQ(h.app.names.downloadFileName, "");

  h.app.settings.findBookmark = FindBookmark::yes;
  EXPECT_EQ(handleError(h.app, DosError(err::badRecordNumber, "test")), Resume::continueAfter);
  EXPECT_EQ(h.app.settings.findBookmark, FindBookmark::none);

  h.app.phase = phase::reading;
  EXPECT_EQ(handleError(h.app, DosError(err::readPastEnd, "test")), Resume::abandonStep);

  EXPECT_EQ(h.keys->waits, 0);
  EXPECT_TRUE(h.sound->played.empty());
  EXPECT_EQ(visibleText(h.app.console.screen), std::string(24, '\n'));
}

// Error 1021 has no message of its own, so the program ends. Any key will do, unlike the row 25
// messages, which insist on Enter.
TEST(FinalReport, RowsTwentyFourAndTwentyFiveThenAnyKeyEnds) {
  HeadlessApp h;
  h.app.palette = loadPalette(false);
  h.app.phase = phase::reading;
  h.app.settings.sound = true;
  bool closed = false;
  // Stands in for the real hook to show that files are closed before the program ends.
  h.app.shared.closeFiles = [&] { closed = true; };
  h.keys->pushKeys("x");
  EXPECT_EQ(h.endStatusOf([](App& app) { handleError(app, DosError(1021, "test")); }), kExitFatalError);
  EXPECT_EQ(h.endNote, "unable to continue: error value 1021");  // main adds "mailsift: "
  EXPECT_TRUE(closed);
  ASSERT_EQ(h.keys->atWaits.size(), 1u);
  const TextScreen& s = h.atWait(0);
  // Ten blanks and the one that opens the text start the words in column 12, the same column as on
  // row 25.
  EXPECT_EQ(rowText(s, 0, 24), padded(std::string(10, ' ') + " Error value  1021  - Press a key to Exit"));
  EXPECT_EQ(rowText(s, 0, 25),
            padded(std::string(11, ' ') + "Report error message to programmer...unable to continue!"));
  for (int row : {24, 25})
    for (int column = 1; column <= 80; ++column) {
      EXPECT_EQ(cellAt(s, 0, row, column).fg, 15);
      EXPECT_EQ(cellAt(s, 0, row, column).bg, 4);
    }
  ASSERT_EQ(h.sound->played.size(), 1u);  // the alert; no farewell
  EXPECT_EQ(h.sound->played[0].notes, alertNotes().notes);
}

}  // namespace
}  // namespace ms

namespace ms {
namespace {

// The handler's whole decision, by error number and phase.
TEST(ErrorActions, ByNumberAndPhase) {
  struct Case {
    int number;
    Phase phase;
    ErrorAction action;
  };
  // Only number and phase go in. A missing file gives three different actions by phase, and the
  // last two numbers, which have no case of their own, fall through to finalReport.
  const Case cases[] = {
      {err::fileNotFound, phase::startUp, ErrorAction::tryOtherConfiguration},
      {err::fileNotFound, phase::setUpOnTitle, ErrorAction::noFileToStartWith},
      {err::fileNotFound, phase::noFile, ErrorAction::messageThenAbandon},
      {err::fileNotFound, phase::reading, ErrorAction::messageThenAbandon},
      {err::readPastEnd, phase::startUp, ErrorAction::badConfiguration},
      {err::readPastEnd, phase::reading, ErrorAction::abandonQuietly},
      {err::badRecordNumber, phase::startUp, ErrorAction::dropBookmark},
      {err::badRecordNumber, phase::lastMessage, ErrorAction::dropBookmark},
      {err::deviceTimeout, phase::reading, ErrorAction::messageThenAbandon},
      {err::fileAlreadyExists, phase::filePicked, ErrorAction::messageThenAbandon},
      {err::pathNotFound, phase::noFile, ErrorAction::messageThenAbandon},
      {err::diskFull, phase::bookmarkAndQuit, ErrorAction::messageThenAbandon},
      {3, phase::reading, ErrorAction::finalReport},
      {1021, phase::noFile, ErrorAction::finalReport},
  };
  for (const Case& c : cases)
    EXPECT_EQ(errorActionFor(c.number, c.phase), c.action) << c.number << " in phase " << phaseNumber(c.phase);
}

}  // namespace
}  // namespace ms
