/*
 * Runs the file and set-up menus from scripted keys and checks the choice they leave in the App:
 * names, profile, NoEcho mode and phase. The configuration must be on disk before startUp, and
 * keys must be queued before runMenusStep. The first fixture starts the App in its constructor and
 * repeats the step as if passes had come between. The second leaves startUp to the test, because
 * the command-line choices in app.start have to be filled in first. Menu texts are read from the
 * screens kept at the waits.
 */
#include "app/menus_step.h"

#include <gtest/gtest.h>

#include "app/headless_app.h"
#include "app/startup.h"

namespace ms {
namespace {

// On a blank row find_last_not_of gives npos, and adding 1 wraps it to 0, so the whole row is
// erased and the result is empty.
std::string trimmedRow(const TextScreen& s, int row) {
  std::string text = rowText(s, 0, row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// `dir` is declared before `h`, so the scratch directory is current before the App exists and is
// removed after the App is gone.
struct MenusStep : ::testing::Test {
  CurrentScratchDir dir;
  HeadlessApp h;

  MenusStep() {
    dir.write("MAILSIFT.DAT", goodConfiguration());
    dir.write("LATE.MSG", "Msg #1\r\n");
    dir.write("NEWS.MSG", "Msg #1\r\n");
    startUp(h.app);
  }
  // Keys already queued by the test are taken before these. An unused key fails the check, and a
  // missing one makes the step throw.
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
  // The pick inverts the mode, so OFF here means that it was on before. The second pick brings it
  // back to ON, and the start without a pick leaves it there.
  EXPECT_EQ(h.app.settings.noEchoMode, NoEchoMode::off);
  EXPECT_TRUE(h.app.menusOnScreen);
  // The last wait is that of the set-up menu, for the Enter that starts the pass.
  const TextScreen& setUp = h.atWait(h.keys->atWaits.size() - 1);
  EXPECT_NE(trimmedRow(setUp, 8).find("Set Up Menu for:  LATE.MSG"), std::string::npos);
  EXPECT_NE(trimmedRow(setUp, 15).find("No(E)cho Mode:  OFF"), std::string::npos);

  passEndedWithM();
  h.keys->pushKeys("l");
  h.keys->pushKey(Key::named(NamedKey::down));
  run("\r\r\r");
  EXPECT_EQ(h.app.names.downloadFileName, "NEWS.MSG");
  EXPECT_EQ(h.app.settings.noEchoMode, NoEchoMode::on);

  passEndedWithM();
  run("\r\r");  // the same file again, without a pick
  EXPECT_EQ(h.app.names.downloadFileName, "NEWS.MSG");
  EXPECT_EQ(h.app.settings.noEchoMode, NoEchoMode::on);
  // A pick sets filePicked, but going on with the same file leaves the phase as the pass left it.
  EXPECT_EQ(h.app.phase, phase::returnToMenus);
}

// The pick inverts the mode as ever; a format whose line 3 says NoEcho then has it on,
// on every pick of its files, and E in the set-up menu still turns it off.
TEST_F(MenusStep, APickOfAFormatThatSaysNoEchoHasItOnAndEStillTogglesIt) {
  // Two formats: MSG with NoEcho on its third line, closed by a single ~, then TXT with that line
  // blank, closed by ~~ before the name.
  dir.write("MAILSIFT.DAT", "MSG\r\nMsg #\r\nNoEcho\r\n * Origin:\r\n~\r\nTXT\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\nBo\r\n");
  dir.write("PLAIN.TXT", "Msg #1\r\n");
  // The fixture has already started the App on the other configuration, so it is started again to
  // read this one.
  startUp(h.app);
  // Two picks are needed: inversion alone would give OFF on one of them, so ON both times must
  // come from the format.
  for (int pick = 0; pick < 2; ++pick) {
    if (pick > 0) passEndedWithM();
    run("l\r\r\r");  // LATE.MSG
    EXPECT_EQ(h.app.names.downloadFileName, "LATE.MSG");
    EXPECT_EQ(h.app.settings.noEchoMode, NoEchoMode::on) << "pick " << pick;
    EXPECT_NE(trimmedRow(h.atWait(h.keys->atWaits.size() - 1), 15).find("No(E)cho Mode:  ON"), std::string::npos);
  }
  passEndedWithM();
  run("l\r\re\r");  // LATE.MSG again, E in the set-up menu
  // This OFF is also the starting point of the PLAIN.TXT pick below, which inverts it to ON.
  EXPECT_EQ(h.app.settings.noEchoMode, NoEchoMode::off);
  passEndedWithM();
  h.keys->pushKeys("l");
  // The list holds LATE.MSG, NEWS.MSG and PLAIN.TXT, so two steps down reach the third.
  for (int i = 0; i < 2; ++i) h.keys->pushKey(Key::named(NamedKey::down));
  run("\r\r\r");  // PLAIN.TXT: its format says nothing, and the pick inverts OFF
  EXPECT_EQ(h.app.names.downloadFileName, "PLAIN.TXT");
  EXPECT_EQ(h.app.settings.noEchoMode, NoEchoMode::on);
}

TEST_F(MenusStep, AFileNoFormatReadsIsRefusedOnRow25AndTheMenuGoesOn) {
  passEndedWithM();
  // The configuration lists MSG and TXT. The names are set by hand, as though a ZZZ file had been
  // chosen earlier.
  h.app.names = DownloadNames{"", "NOTES", "ZZZ", "NOTES.ZZZ", "NOTES.ZZZ"};
  h.keys->pushKeys("\rx");  // Enter: refused; any key ends the notice
  h.keys->pushKeys("l\r\r\r");  // the menu goes on: pick LATE.MSG and start
  runMenusStep(h.app);
  // Wait 0 is the menu taking Enter, wait 1 the notice taking x, and wait 2 the menu again with
  // row 25 cleared.
  const TextScreen& refused = h.atWait(1);
  EXPECT_NE(trimmedRow(refused, 25).find("No message format in MAILSIFT.DAT reads .ZZZ files! - Press a key..."),
            std::string::npos);
  EXPECT_EQ(trimmedRow(h.atWait(2), 25), "");
  EXPECT_EQ(h.app.names.downloadFileName, "LATE.MSG");
  EXPECT_EQ(h.app.profileNumber, 1);
}

// Marking ABCDEFGH.MSG would rename it to ABCDEFGH#.MSG, which exists. The names in the App must
// end up without the mark, or the following Enter would start on the other file.
TEST_F(MenusStep, AMarkThatFindsItsNameTakenIsReportedAndTheMenuKeepsTheFileWhole) {
  dir.write("ABCDEFGH.MSG", "mine");
  dir.write("ABCDEFGH#.MSG", "another");
  passEndedWithM();
  h.app.names = DownloadNames{"", "ABCDEFGH", "MSG", "ABCDEFGH.MSG", "ABCDEFGH.MSG"};
  h.keys->pushKeys("My\r\r\r");  // mark, yes, Enter to the report, Enter, Enter
  runMenusStep(h.app);
  // M and y take waits 0 and 1, so the report is on the screen at wait 2.
  const TextScreen& report = h.atWait(2);
  EXPECT_NE(trimmedRow(report, 25).find("Attempt to ReName - File Already Exists!"), std::string::npos);
  EXPECT_EQ(h.app.names.downloadFileName, "ABCDEFGH.MSG");
  EXPECT_EQ(h.app.names.baseName, "ABCDEFGH");
  EXPECT_EQ(h.app.names.downloadFilePath, "ABCDEFGH.MSG");
  EXPECT_TRUE(dir.exists("ABCDEFGH.MSG"));
  EXPECT_TRUE(dir.exists("ABCDEFGH#.MSG"));
}

// The command line's start: a fresh App started on what it names.
struct CommandLineStart : ::testing::Test {
  CurrentScratchDir dir;
  HeadlessApp h;

  CommandLineStart() { dir.write("MAILSIFT.DAT", goodConfiguration()); }
  // The start fields are set before startUp, which acts on them.
  void start(PathKind kind, const std::string& path) {
    h.app.start.startKind = kind;
    h.app.start.startPath = path;
    startUp(h.app);
  }
  void run(std::string_view keys) {
    h.keys->pushKeys(keys);
    runMenusStep(h.app);
    EXPECT_TRUE(h.keys->scriptEmpty());
  }
};

// No L is typed: the file is already chosen when the menu opens. Its extension Msg matches the
// format's MSG, so case does not count there, yet the names keep the case given.
TEST_F(CommandLineStart, AFileStartsChosenAsIfPickedWithItsBookmarkFoundAndEnterGoesOn) {
  dir.makeDirectory("caps");
  dir.write("caps/Fido-Echo-Capture!.Msg", "Msg #1\r\n");
  start(PathKind::file, "caps/Fido-Echo-Capture!.Msg");
  EXPECT_EQ(h.app.phase, phase::filePicked);
  EXPECT_EQ(h.app.settings.findBookmark, FindBookmark::yes);

  run("\r\r");  // Enter in the file menu, Enter in the set-up menu
  const TextScreen& menu = h.atWait(0);
  EXPECT_NE(trimmedRow(menu, 8).find("File Menu Options (file name):  Fido-Echo-Capture!.Msg"), std::string::npos);
  EXPECT_NE(trimmedRow(menu, 13).find("caps/"), std::string::npos);
  EXPECT_NE(trimmedRow(menu, 17).find("<Enter> for SET-UP"), std::string::npos);
  EXPECT_EQ(h.app.names.downloadFilePath, "caps/Fido-Echo-Capture!.Msg");
  EXPECT_EQ(h.app.names.baseName, "Fido-Echo-Capture!");
  EXPECT_EQ(h.app.names.extension, "Msg");
  EXPECT_EQ(h.app.profileNumber, 1);
  EXPECT_EQ(h.app.settings.noEchoMode, NoEchoMode::off);  // toggled as by a pick
  const TextScreen& setUp = h.atWait(h.keys->atWaits.size() - 1);
  EXPECT_NE(trimmedRow(setUp, 8).find("Set Up Menu for:  caps/Fido-Echo-Capture!.Msg"), std::string::npos);
}

// The two directories differ in case alone, so the test needs a file system that keeps them apart.
// Finding lower.MSG proves that dup was listed and not Dup.
TEST_F(CommandLineStart, ADirectoryOpensTheFileMenuOnItInTheCaseGiven) {
  dir.makeDirectory("Dup");
  dir.makeDirectory("dup");
  dir.write("Dup/UPPER.MSG", "Msg #1\r\n");
  dir.write("dup/lower.MSG", "Msg #1\r\n");
  start(PathKind::directory, "dup");
  EXPECT_EQ(h.app.phase, phase::noFile);
  EXPECT_EQ(h.app.names.downloadPath, "dup/");
  run("l\r\r\r");
  EXPECT_EQ(h.app.names.downloadFilePath, "dup/lower.MSG");
}

TEST_F(CommandLineStart, AProfileNamedReadsAFileWhoseExtensionNoFormatLists) {
  dir.write("notes.xyz", "Msg #1\r\n");
  // Profiles count from 1. Naming one bypasses the choice by extension, which would refuse .xyz.
  h.app.start.profile = 1;
  start(PathKind::file, "notes.xyz");
  run("\r\r");
  EXPECT_EQ(h.app.profileNumber, 1);
  EXPECT_EQ(h.app.names.downloadFilePath, "notes.xyz");
}

TEST_F(CommandLineStart, WithoutAProfileOrWithOneTheConfigurationLacksTheMenuSaysSo) {
  dir.write("notes.xyz", "Msg #1\r\n");
  // 0 means that no profile was named, so the extension decides; 4 is beyond the single profile
  // configured.
  for (int profile : {0, 4}) {
    SCOPED_TRACE(profile);
    HeadlessApp app;
    app.app.start.profile = profile;
    app.app.start.startKind = PathKind::file;
    app.app.start.startPath = "notes.xyz";
    startUp(app.app);
    app.keys->pushKeys("\r ");  // Enter, a key for the notice, then the menu waits again
    // The two keys answer the menu and the notice. The third wait finds no key and throws, which
    // ends a step that would otherwise go on asking.
    EXPECT_THROW(runMenusStep(app.app), std::exception);
    const std::string notice = trimmedRow(app.atWait(1), 25);
    EXPECT_NE(notice.find(profile ? "No message format 4 in MAILSIFT.DAT!" : "reads .XYZ files!"), std::string::npos)
        << notice;
  }
}

TEST_F(CommandLineStart, NamedOptionsSetTheDisplayFlagsTheEncodingAndTheConfiguration) {
  // MAILSIFT.DAT is present too and lists other names, so the name list checked below tells which
  // file was read.
  dir.write("other.dat", "LOG\r\nFrom:\r\n\r\n---\r\n~~\r\nCy Moss\r\n");
  h.app.start.monochrome = true;
  h.app.start.singlePage = true;
  h.app.start.encoding = TextEncoding::latin1;
  h.app.start.configFile = "other.dat";
  startUp(h.app);
  EXPECT_TRUE(h.app.monochromePalette);
  EXPECT_TRUE(h.app.singlePageDisplay);
  EXPECT_EQ(h.app.settings.textEncoding, TextEncoding::latin1);
  EXPECT_EQ(h.app.configuration.nameList, NameList{"Cy Moss"});
  // With no start path given, startUp leaves the phase at startUp, unlike the file and directory
  // starts above.
  EXPECT_EQ(h.app.phase, phase::startUp);
}

}  // namespace
}  // namespace ms
