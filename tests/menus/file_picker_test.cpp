/*
 * Checks the list of download files: how a directory entry becomes a line of fixed width, which
 * files are listed and in what order, and how the box on the screen moves, scrolls and picks. The
 * first tests call the listing functions directly. The others write files into a scratch
 * directory, type into the picker through `pick`, and read the screens recorded at each wait for a
 * key. A pick fills the shared names, the phase and the bookmark setting that the file menu then
 * shows, while Esc leaves them as they were.
 */
#include "menus/file_picker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "menus/file_list.h"
#include "menus/file_menu.h"
#include "menus/name_jump.h"
#include "menus/picker_fixture.h"
#include "menus/title_screen.h"
#include "platform/files.h"
#include "platform/utf8.h"

namespace ms {
namespace {

using testing::kDown;
using testing::kUp;
using testing::Picker;

// The columns are fixed: 8 for the name, 3 for the extension, 8 for the size, then date and time,
// 39 in all. A part that is too long loses its end and gets a tilde in the last place, so
// "message" becomes "me~". Midnight is shown as 12a and noon as 12p.
TEST(FileListLine, FieldsAsTheDirectoryEntryPacksThem) {
  auto line = [](std::string name, uint32_t size, int y, int mo, int d, int h, int mi) {
    DirectoryEntry e;
    e.name = std::move(name);
    e.size = size;
    // The date is packed as years since 1980, month and day: 1 March 1992 is 12 * 512 + 3 * 32 + 1
    // = 6241. The 7 added to the time below lies in the seconds bits, which must not show in the
    // line.
    e.date = uint16_t((y - 1980) * 512 + mo * 32 + d);
    e.time = uint16_t(h * 2048 + mi * 32 + 7);
    return fileListLine(e);
  };
  EXPECT_EQ(line("NEWS.MSG", 512, 1992, 3, 1, 0, 5), "NEWS     MSG 512       3-01-92   12:05a");
  EXPECT_EQ(line("ABCDEFGH.MSG", 12345678, 2005, 12, 31, 12, 30), "ABCDEFGH MSG 12345678  12-31-05  12:30p");
  EXPECT_EQ(line("LATE.QWK", 0, 2024, 7, 4, 13, 7), "LATE     QWK 0         7-04-24   1:07p ");
  EXPECT_EQ(line("README.TXT", 70, 1980, 1, 1, 9, 5), "README   TXT 70        1-01-80   9:05a ");
  EXPECT_EQ(line("a-long-host-name.message", 5, 1999, 10, 10, 23, 59), "a-long-~ me~ 5         10-10-99  11:59p");
  // Nine digits and more: kilobytes, so the figure is not cut to a wrong one.
  EXPECT_EQ(sizeField(123456789), "120564K ");
  // Eight digits are the most the field holds, so this size still stands in bytes. The one above
  // divides to 120563.3 kilobytes and is rounded up.
  EXPECT_EQ(sizeField(99999999), "99999999");
  EXPECT_EQ(line("X.MSG", 1, 1999, 1, 1, 0, 0).size(), size_t(kFileListLineLength));
}

TEST_F(Picker, ListsOnlyDownloadFilesOfTheFormatsSortedByLine) {
  dir.writeSized("NEWS.MSG", 512, {1992, 3, 1, 0, 5});
  dir.writeSized("ABCDEFGH.MSG", 1000, {2005, 12, 31, 12, 30});
  dir.writeSized("LATE.QWK", 70, {2024, 7, 4, 13, 7});
  dir.writeSized("EARLY.msg", 3, {2001, 2, 3, 9, 5});
  dir.writeSized("a-long-host-name.msg", 1, {2001, 2, 3, 9, 5});
  // Left out for different reasons: an extension not in the list, no extension, a bookmark file, a
  // leading dot, and nothing after the last dot. The directory made next has a fitting name but is
  // no file.
  for (const char* skipped : {"README.TXT", "NOEXT", "NEWS$.MSG", ".hidden.msg", "trailing."}) dir.write(skipped, "x");
  dir.makeDirectory("SUB.MSG");

  Listing listing = readFileList(names.downloadPath + "*.*", config.extensionList, errors);
  // Sorting goes by the text of the line, in byte order, so a small "a" comes after a capital "N".
  // The host name has to travel with its line, because the cut name on the screen no longer tells
  // which file it is.
  sortFileList(listing.files);
  std::vector<std::string> lines, hostNames;
  for (const FileListEntry& e : listing.files) {
    lines.push_back(e.line);
    hostNames.push_back(e.hostName);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "ABCDEFGH MSG 1000      12-31-05  12:30p",
                       "EARLY    msg 3         2-03-01   9:05a ",
                       "LATE     QWK 70        7-04-24   1:07p ",
                       "NEWS     MSG 512       3-01-92   12:05a",
                       "a-long-~ msg 1         2-03-01   9:05a ",
                   }));
  EXPECT_EQ(hostNames.back(), "a-long-host-name.msg");
  EXPECT_FALSE(listing.pathMissing);
}

// A compressed capture is listed by the extension of the name without its
// compression suffix; its name splits before that extension, so the marks go there.
TEST_F(Picker, ACompressedCaptureIsListedByTheExtensionInsideItsName) {
  // The suffix is recognised in either case. Since the extension is then "MSG.gz", the three
  // columns show "MS~". NEWS.gz has no extension left once its suffix is taken off, so it is not
  // listed.
  dir.writeSized("NEWS.MSG.gz", 40, {1992, 3, 1, 0, 5});
  dir.writeSized("OLD.MSG.BZ2", 41, {1992, 3, 1, 0, 5});
  for (const char* skipped : {"NEWS.gz", "NEWS.TXT.xz", "NEWS$.MSG.gz"}) dir.write(skipped, "x");
  Listing listing = readFileList(names.downloadPath + "*.*", config.extensionList, errors);
  sortFileList(listing.files);
  std::vector<std::string> lines;
  for (const FileListEntry& e : listing.files) lines.push_back(e.line);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "NEWS     MS~ 40        3-01-92   12:05a",
                       "OLD      MS~ 41        3-01-92   12:05a",
                   }));
  const FileNameParts parts = splitFileName("NEWS.MSG.gz");
  EXPECT_EQ(parts.baseName, "NEWS");
  EXPECT_EQ(parts.extension, "MSG.gz");
  // With nothing before the suffix to serve as extension, the suffix itself is the extension.
  EXPECT_EQ(splitFileName("NEWS.gz").baseName, "NEWS");
  EXPECT_EQ(splitFileName("NEWS.gz").extension, "gz");
  EXPECT_FALSE(nameFitsField("NEWS.MSG.gz"));  // shown whole on row 25 when highlighted
}

TEST_F(Picker, ExtensionsMatchInAnyCaseOnBothSides) {
  // The list begins with a blank and mixes its cases on purpose; neither may matter. The host
  // names come back spelled as on disk, so capture.LOG and capture.log remain two files.
  config.extensionList = " log Msg";
  for (const char* name : {"capture.LOG", "capture.log", "Other.Log", "NEWS.MSG", "news.msg", "README.TXT"})
    dir.write(name, "x");
  Listing listing = readFileList(names.downloadPath + "*.*", config.extensionList, errors);
  std::vector<std::string> hostNames;
  for (const FileListEntry& e : listing.files) hostNames.push_back(e.hostName);
  std::sort(hostNames.begin(), hostNames.end());
  EXPECT_EQ(hostNames, (std::vector<std::string>{"NEWS.MSG", "Other.Log", "capture.LOG", "capture.log", "news.msg"}));
}

TEST_F(Picker, MoreThanThreeHundredFilesAreAllListed) {
  // Counting from 1000 keeps the numbers at four digits, N1000 to N1304, so the names fit the
  // field and differ from one another.
  for (int i = 0; i < 305; ++i) dir.write(std::string("N").append(std::to_string(1000 + i)).append(".MSG"), "");
  EXPECT_EQ(readFileList(names.downloadPath + "*.*", config.extensionList, errors).files.size(), 305u);
}

// A label is counted in characters: 23 of Cyrillic, 45 bytes, still fit the box.
TEST_F(Picker, ALabelInAnotherScriptIsCountedInCharacters) {
  const std::string directory = "ПочтаПочтаПочтаПочтаПо";
  std::filesystem::create_directory(dir.host(directory));
  std::ofstream(dir.host(directory + "/NEWS.MSG")) << "x";
  // A relative path makes the label the same length wherever the scratch directory lies. The
  // working directory belongs to the whole process, so it is put back before the checks below.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.host(""));
  names.downloadPath = directory + "\\";
  pick("\x1b");
  std::filesystem::current_path(before);
  const std::u32string row10 = utf8Characters(rowText(keys->atWaits.at(0), 0, 10));
  // Of the 23 characters 11 go to the left of column 40, so the label starts at column 29, which
  // is index 28. Counted as 45 bytes it would be too long for the 41 columns inside the box.
  EXPECT_EQ(row10.substr(28, 23), utf8Characters(directory + "\\")) << rowText(keys->atWaits.at(0), 0, 10);
  EXPECT_EQ(shownAt(keys->atWaits.at(0), 12).substr(0, 14), " NEWS     MSG ");
}

TEST_F(Picker, TheBoxTheBarAndThePickOfALongHostName) {
  dir.writeSized("NEWS.MSG", 512, {1992, 3, 1, 0, 5});
  dir.writeSized("a-long-host-name.msg", 1, {2001, 2, 3, 9, 5});
  // The label is centred on column 40, half of it to the left; the scratch
  // directory's place sets its length.
  std::string label = names.downloadPath;
  if (label.size() > 39) GTEST_SKIP() << "the scratch path is too long for the box: " << label;
  // The inside of the box runs from column 20 to 60. A label of 39, the longest let through here,
  // gets 20 - 19 = 1 blank on its left and 1 on its right.
  size_t left = 20 - label.size() / 2;
  pick("v\r");
  const TextScreen& listed = keys->atWaits.at(0);
  EXPECT_EQ(rowBytes(listed, 0, 8).substr(18, 43), "\xC9" + std::string(41, '\xCD') + "\xBB");
  EXPECT_EQ(rowBytes(listed, 0, 9).substr(18, 43), "\xBA      Select File and Press <ENTER>      \xBA");
  EXPECT_EQ(rowBytes(listed, 0, 10).substr(18, 43),
            "\xBA" + std::string(left, ' ') + label + std::string(41 - left - label.size(), ' ') + "\xBA");
  EXPECT_EQ(rowBytes(listed, 0, 11).substr(18, 43), "\xC7" + std::string(41, '\xC4') + "\xB6");
  EXPECT_EQ(rowBytes(listed, 0, 23).substr(18, 43), "\xC8" + std::string(41, '\xCD') + "\xBC");
  // The 39 characters of a line with one blank at each end fill the 41 columns. The bar covers
  // those blanks too, which is why the colours below are checked at columns 20 and 60.
  EXPECT_EQ(shownAt(listed, 12), " NEWS     MSG 512       3-01-92   12:05a ");
  EXPECT_EQ(shownAt(listed, 13), " a-long-~ msg 1         2-03-01   9:05a  ");
  EXPECT_EQ(shownAt(listed, 14), std::string(41, ' '));  // no Standby notice left
  EXPECT_EQ(cellAt(listed, 0, 12, 20).fg, palette.boxText);
  EXPECT_EQ(cellAt(listed, 0, 12, 20).bg, palette.accent);
  EXPECT_EQ(cellAt(listed, 0, 13, 60).fg, palette.accent);
  EXPECT_EQ(cellAt(listed, 0, 13, 60).bg, palette.boxText);
  EXPECT_EQ(marks(listed), "  ");
  // The bar moved down: the lines swap colours.
  EXPECT_EQ(cellAt(keys->atWaits.at(1), 0, 12, 30).bg, palette.boxText);
  // The old line has to be painted back as well as the new one lit, or two bars would be left
  // standing.
  EXPECT_EQ(cellAt(keys->atWaits.at(1), 0, 13, 30).bg, palette.accent);

  EXPECT_EQ(names.baseName, "a-long-host-name");
  EXPECT_EQ(names.extension, "msg");
  EXPECT_EQ(names.downloadFileName, "a-long-host-name.msg");
  EXPECT_EQ(phase, phase::filePicked);
  EXPECT_EQ(settings.findBookmark, FindBookmark::none);
  // Closed: the menu shows the file and the tab, the rows under the box are backdrop.
  EXPECT_NE(row(8).find("a-long-host-name.msg"), std::string::npos);
  EXPECT_NE(row(17).find("SET-UP"), std::string::npos);
  // The picker's box reaches down to row 23 but the menu's ends at row 17. Redrawing the menu
  // alone would leave the lower part of the picker on the screen.
  for (int r = 18; r <= 23; ++r) {
    EXPECT_EQ(row(r), "") << r;
    EXPECT_TRUE(colours(r, 19, palette.menuBackdrop, palette.menuBackdrop)) << r;
  }
}

TEST_F(Picker, AHighlightedNameTheFieldCannotShowStandsWholeOnRow25) {
  dir.write("NEWS.MSG", "x");
  dir.write("capture_jan1.MSG", "x");
  dir.write("capture_jan2.MSG", "x");
  // The literal is split because a hex escape takes in every hex digit that follows, and "b" is
  // one. The lone byte 0xFF is not valid UTF-8, so this name counts as one the field cannot show,
  // though it is short.
  dir.write("a\xFF" "b.MSG", "x");
  pick("vvv^^^\x1b");
  const std::vector<TextScreen>& at = keys->atWaits;
  ASSERT_EQ(at.size(), 7u);
  EXPECT_EQ(shownAt(at[0], 12).substr(0, 14), " NEWS     MSG ");
  EXPECT_EQ(shownAt(at[0], 13).substr(0, 14), " a?b      MSG ");  // a mark for the byte, "b" kept
  EXPECT_EQ(shownAt(at[0], 14).substr(0, 14), " capture~ MSG ");
  EXPECT_EQ(shownAt(at[0], 15).substr(0, 14), " capture~ MSG ");
  // One entry for each wait: the first screen, three steps down and three back up. The two capture
  // files look alike in the name field, so row 25 is where the user sees which of them the bar is
  // on. NEWS.MSG fits its field, and its entries are empty.
  const char* row25[] = {"", " a?b.MSG", " capture_jan1.MSG", " capture_jan2.MSG", " capture_jan1.MSG", " a?b.MSG", ""};
  for (size_t i = 0; i < at.size(); ++i) EXPECT_EQ(rowAt(at[i], 25), row25[i]) << i;
  EXPECT_EQ(cellAt(at[2], 0, 25, 2).fg, palette.infoLineText);
  EXPECT_EQ(cellAt(at[2], 0, 25, 2).bg, palette.promptBackground);
  // Given back in the menu's colours once the name fits again, and when the box closes.
  EXPECT_EQ(cellAt(at[6], 0, 25, 2).bg, palette.menuBackdrop);
  EXPECT_EQ(row(25), "");
  EXPECT_TRUE(colours(25, 2, palette.backdrop, palette.menuBackdrop));
}

TEST_F(Picker, APickOfALongNameGivesRow25Back) {
  dir.write("capture_jan1.MSG", "x");
  pick("\r");
  EXPECT_EQ(rowAt(keys->atWaits.at(0), 25), " capture_jan1.MSG");
  EXPECT_EQ(names.downloadFileName, "capture_jan1.MSG");
  EXPECT_EQ(row(25), "");
}

TEST_F(Picker, SiblingDirectoriesThatDifferOnlyInCaseAreEachListedAndPicked) {
  // Two directories whose names differ only in case can stand side by side on a file system that
  // tells case apart. The path must therefore be used as it was typed, since a search that ignores
  // case could find the wrong one.
  dir.makeDirectory("Dup");
  dir.makeDirectory("dup");
  dir.write("Dup/UPPER.MSG", "x");
  dir.write("dup/lower.MSG", "x");
  struct Case {
    std::string typed, picked;
  };
  for (const Case& c : {Case{"Dup", "UPPER.MSG"}, Case{"dup", "lower.MSG"}}) {
    SCOPED_TRACE(c.typed);
    drawTitleScreen(ui, names);
    // P opens the path field and Enter closes it, L opens the picker and the last Enter takes the
    // first file. Going through the menu tests the path as the user's typing stores it, not one
    // set by hand.
    keys->pushKeys("P" + dir.path() + "/" + c.typed + "\rL\r");
    EXPECT_THROW(runFileMenu(ui, names, config, errors), std::exception);  // the script runs out
    EXPECT_EQ(names.downloadFileName, c.picked);
    // Mark and Delete act on the file of this directory.
    EXPECT_EQ(hostPath(names.downloadPath + names.downloadFileName), dir.host(c.typed + "/" + c.picked));
  }
}

TEST_F(Picker, TheDefaultDirectoryLabelAndTheStandbyNoticeWhileLoading) {
  names.downloadPath = "";
  pick("\x1b");
  // The notice is drawn while no key is awaited, so it is not among the screens in `atWaits`; it
  // has to be caught as a rendered frame. There is exactly one, before the list replaces it.
  ASSERT_EQ(keys->rendered.size(), 1u);
  const TextScreen& loading = keys->rendered[0];
  EXPECT_EQ(rowBytes(loading, 0, 10).substr(30, 19), "(default directory)");
  EXPECT_EQ(rowBytes(loading, 0, 13).substr(28, 24), "Standby...loading files!");
  EXPECT_EQ(cellAt(loading, 0, 13, 29).fg, palette.blinkingNotice);
  EXPECT_EQ(cellAt(loading, 0, 13, 29).bg, palette.boxText);
}

TEST_F(Picker, ABookmarkedNameSetsFindBookmarkAndEscapeChangesNothing) {
  dir.write("NEWS!.MSG", "");
  // An earlier choice is set up so that Esc has something it could lose.
  names.downloadFileName = "OLD.MSG";
  phase = phase::returnToMenus;
  pick("\x1b");
  EXPECT_EQ(names.downloadFileName, "OLD.MSG");
  EXPECT_EQ(phase, phase::returnToMenus);

  // The same list opened again, this time with Enter. The exclamation mark before the extension is
  // what sets the bookmark setting to `yes`; a plain name leaves it at `none`.
  pick("\r");
  EXPECT_EQ(names.downloadFileName, "NEWS!.MSG");
  EXPECT_EQ(settings.findBookmark, FindBookmark::yes);
  EXPECT_EQ(phase, phase::filePicked);
}

TEST_F(Picker, TwelveFilesScrollWithTheirMarksAndBeepAtTheEnds) {
  // The box shows eleven lines, on rows 12 to 22, so twelve files are the fewest that scroll.
  // There are 25 waits for 24 arrows and Esc, and screen number n is the one after n arrows.
  twelveFiles();
  // 10 down to the last row, 1 more scrolls, 1 beeps; then back up the same way.
  pick("vvvvvvvvvvvv^^^^^^^^^^^^\x1b");
  const auto& at = keys->atWaits;
  ASSERT_EQ(at.size(), 25u);
  EXPECT_EQ(marks(at[0]), std::string(" ") + kDown);
  EXPECT_EQ(shownAt(at[0], 22), fileLine(11));
  EXPECT_EQ(marks(at[10]), std::string(" ") + kDown);  // bar on row 22, line 11
  EXPECT_EQ(cellAt(at[10], 0, 22, 20).bg, palette.accent);

  EXPECT_EQ(marks(at[11]), std::string(1, kUp) + " ");  // scrolled to line 12
  EXPECT_EQ(shownAt(at[11], 12), fileLine(2));
  EXPECT_EQ(shownAt(at[11], 21), fileLine(11));
  EXPECT_EQ(shownAt(at[11], 22), fileLine(12));
  EXPECT_EQ(cellAt(at[11], 0, 22, 20).bg, palette.accent);
  EXPECT_EQ(cellAt(at[11], 0, 21, 20).bg, palette.boxText);
  EXPECT_EQ(visibleText(at[12]), visibleText(at[11]));  // Down at the last line

  EXPECT_EQ(shownAt(at[22], 12), fileLine(2));  // bar back on row 12
  EXPECT_EQ(marks(at[22]), std::string(1, kUp) + " ");
  EXPECT_EQ(marks(at[23]), std::string(" ") + kDown);  // scrolled back to line 1
  EXPECT_EQ(shownAt(at[23], 12), fileLine(1));
  EXPECT_EQ(shownAt(at[23], 22), fileLine(11));
  EXPECT_EQ(cellAt(at[23], 0, 12, 20).bg, palette.accent);
  EXPECT_EQ(cellAt(at[23], 0, 13, 20).bg, palette.boxText);
  EXPECT_EQ(visibleText(at[24]), visibleText(at[23]));  // Up at the first line
  EXPECT_EQ(beeps(), 2);
  EXPECT_EQ(phase, phase::startUp);
}

// Keys of no table neither move the bar nor pick; characters beyond ASCII spell the
// start of a name, and beep as none begins so. Esc then changes nothing.
TEST_F(Picker, CharactersNoNameBeginsWithBeepAndShiftTabAndAltWDoNothing) {
  twelveFiles();
  const auto listed = dir.listing();
  pushKeys(testing::keysOfNoTable());
  pick("\x1b");
  const auto& at = keys->atWaits;
  // Seven waits are the six keys pushed first and the Esc that `pick` adds after them. Four of the
  // six beep as the start of a name; the other two do nothing.
  ASSERT_EQ(at.size(), 7u);
  for (size_t i = 1; i < at.size(); ++i) EXPECT_EQ(visibleText(at[i]), visibleText(at[0])) << i;
  EXPECT_EQ(names.downloadFileName, "");
  EXPECT_EQ(phase, phase::startUp);
  EXPECT_EQ(beeps(), 4);
  EXPECT_EQ(dir.listing(), listed);
}

// The bar on the second line, the window scrolled by none: no character beyond ASCII
// moves, scrolls or picks where no name begins with it; each a name may begin with
// beeps, as a letter no name fits does, and the others do nothing.
TEST_F(Picker, NoCharacterBeyondAsciiActsWhereNoNameBeginsWithIt) {
  twelveFiles();
  pick("2\x1b");
  // A copy and not a reference, because the recorded screens are cleared on the next line. This
  // first visit gives the picture that the second one, with the same 2 typed first, must still
  // show at its end.
  const TextScreen shown = keys->atWaits.back();
  keys->atWaits.clear();
  keys->onlyLastWait = true;
  keys->pushKeys("2");
  const std::vector<Key> typed = testing::charactersBeyondAscii();
  pushKeys(typed);
  pick("\x1b");
  EXPECT_EQ(visibleText(keys->atWaits.back()), visibleText(shown));
  EXPECT_EQ(names.downloadFileName, "");
  EXPECT_EQ(phase, phase::startUp);
  const auto spelling = [](const Key& k) { return startsOrSpellsName(k.character()); };
  // The expected number is counted with the same test the name search uses for a character, so it
  // follows the key table if that changes.
  EXPECT_EQ(beeps(), std::count_if(typed.begin(), typed.end(), spelling));
  EXPECT_EQ(tunesPlayed(), 0u);
}

TEST_F(Picker, ElevenFilesHaveNoScrollMarksAndTwoAndEightMoveTheBar) {
  twelveFiles();
  std::filesystem::remove(dir.host("F12.MSG"));
  pick("22222222222" "82\r");
  EXPECT_EQ(marks(keys->atWaits.at(0)), "  ");
  EXPECT_EQ(beeps(), 1);  // the 11th 2, on the last line
  EXPECT_EQ(names.downloadFileName, "F11.MSG");
}

TEST_F(Picker, AnInvalidPathSaysSoOnRow25ThenListsNothing) {
  names.downloadPath = "\\NO-SUCH-DIRECTORY-AT-ALL\\";
  settings.sound = true;
  // Enter answers the error on row 25, and the x is the key that the empty list waits for. The bad
  // path therefore ends as a list without files, and neither the names nor the phase change.
  pick("\rx");
  const auto& at = keys->atWaits;
  ASSERT_EQ(at.size(), 2u);
  EXPECT_EQ(rowAt(at[0], 25), std::string(12, ' ') + "DRIVE or PATH specified is INVALID! - <ENTER> to continue...");
  EXPECT_EQ(cellAt(at[0], 0, 25, 13).fg, palette.infoLineText);
  EXPECT_EQ(cellAt(at[0], 0, 25, 13).bg, palette.promptBackground);
  // The message starts at column 13 and "<ENTER>" at column 51. The blank before it already has
  // the colour of the part that asks for a key, and the prompt's background runs on to column 80.
  EXPECT_EQ(cellAt(at[0], 0, 25, 50).fg, palette.blinkingActionText);
  EXPECT_EQ(cellAt(at[0], 0, 25, 80).bg, palette.promptBackground);
  EXPECT_EQ(tunesPlayed(), 1u);
  EXPECT_EQ(rowAt(at[1], 25), "");
  EXPECT_EQ(rowBytes(at[1], 0, 13).substr(28, 24), "No download files found!");
  EXPECT_EQ(rowBytes(at[1], 0, 14).substr(28, 26), "Press a key to continue...");
  EXPECT_EQ(phase, phase::startUp);
  EXPECT_EQ(names.downloadFileName, "");
}

}  // namespace
}  // namespace ms
