/*
 * Runs the file menu from a scripted keyboard and checks what it leaves on the screen, in the
 * shared names and phase, and on disk. A test fills those names and sets the phase, draws the
 * title screen, pushes keys and calls `run()`, which feeds them to the menu until the script is
 * empty. The drawing has to come first, because many checks compare the rows with that first
 * picture. Tests that mark or delete work on real files in a scratch directory, so that names in
 * memory and files on disk can be checked against one another.
 */
#include "menus/file_menu.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "menus/menu_box.h"
#include "menus/menu_fixture.h"
#include "menus/title_screen.h"
#include "platform/unique_fd.h"
#include "support/listing_dir.h"

namespace ms {
namespace {

using testing::boxRowText;
using testing::MenuFixture;
using testing::repeat;
using testing::ListingDir;

// The rule lines of 13 columns on both sides and the 48 in the middle add up to the 74 columns
// inside the box. The notice is centred in those 48, an odd column left over going to its right:
// 21 characters give 13 blanks before and 14 after. It must not be longer than 48, since the
// subtraction is unsigned and would wrap to a huge count.
std::string noticeRow() {
  std::string notice(kVersionNotice);
  size_t left = (48 - notice.size()) / 2;
  std::string middle = std::string(left, ' ') + notice;
  middle.resize(48, ' ');
  return "  ╟" + repeat("─", 13) + middle + repeat("─", 13) + "╢";
}

// Adds to the menu fixture the picture that the title rows share, the state after a pass, and the
// scripted run. The phase matters as much as the names, since it decides whether mark and delete
// are offered.
struct FileMenu : MenuFixture {
  // Checks rows 1 to 6, which look the same whatever file or path is chosen. Text in the box
  // starts at column 4, so 28 blanks put the first letter of the title at column 32. The colour
  // checks sit on both sides of an edge: the notice covers columns 17 to 64, and column 65 has the
  // box colours again.
  void expectTitleBox() {
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(2), "  ╔" + repeat("═", 74) + "╗");
    EXPECT_EQ(row(3), boxRowText(""));
    EXPECT_EQ(row(4), boxRowText(std::string(28, ' ') + "M A I L S I F T"));
    EXPECT_EQ(row(5), boxRowText(""));
    EXPECT_EQ(row(6), noticeRow());
    EXPECT_TRUE(colours(1, 1, palette.menuBackdrop, palette.menuBackdrop));
    EXPECT_TRUE(colours(2, 2, palette.boxText, palette.boxBackground));
    EXPECT_TRUE(colours(4, 32, palette.highlight, palette.boxBackground));
    EXPECT_TRUE(colours(4, 31, palette.boxText, palette.boxBackground));
    EXPECT_TRUE(colours(6, 17, palette.accent, palette.boxText));
    EXPECT_TRUE(colours(6, 64, palette.accent, palette.boxText));
    EXPECT_TRUE(colours(6, 65, palette.boxText, palette.boxBackground));
  }

  // A pass over `base`.MSG in the scratch directory has just ended.
  void afterPass(ListingDir& dir, const std::string& base, Phase endedWith = phase::returnToMenus) {
    // The file has to exist on disk, because mark and delete act on it there. The name fields
    // below describe this one file in several forms and must agree; a test that changes one of
    // them by hand has to change the others that depend on it.
    dir.write(base + ".MSG", "messages of " + base);
    names.downloadPath = dir.dosPath();
    names.baseName = base;
    names.extension = "MSG";
    names.downloadFileName = base + ".MSG";
    names.downloadFilePath = names.downloadPath + names.downloadFileName;
    phase = endedWith;
  }

  // The menu asks for another key after the last one, and that ends the run with the exception. A
  // key that made `runFileMenu` return, such as an Enter that was accepted, would fail here, so
  // this is also the check that the menu was not left.
  void run() { EXPECT_THROW(runFileMenu(ui, names, config, errors), ScriptExhausted); }
};

TEST_F(FileMenu, AtStartUpRowByRow) {
  drawTitleScreen(ui, names);
  expectTitleBox();
  EXPECT_EQ(row(7), boxRowText(""));
  EXPECT_EQ(row(8), boxRowText(std::string(20, ' ') + "File Menu Options (file name):"));
  EXPECT_EQ(row(9), boxRowText(std::string(15, ' ') + "(Press highlighted keys to activate options)"));
  EXPECT_EQ(row(10), boxRowText(""));
  EXPECT_EQ(row(11), boxRowText(""));
  EXPECT_EQ(row(12), boxRowText(std::string(10, ' ') + "Enter New Download File (P)ath:"));
  EXPECT_EQ(row(13), boxRowText(std::string(20, ' ') + "(L)ist File Names in:  (default directory)"));
  for (int r = 14; r <= 16; ++r) EXPECT_EQ(row(r), boxRowText("")) << r;
  EXPECT_EQ(row(17), "  ╚" + repeat("═", 74) + "╝");
  for (int r = 18; r <= 25; ++r) EXPECT_EQ(row(r), "") << r;
  // These columns follow from the row texts above. Row 12 starts at column 4 + 10 = 14, and 25
  // characters stand before the P, which puts it at column 39. On row 13 the directory starts 23
  // characters after column 24, at column 47, and its 19 characters end at column 65.
  EXPECT_TRUE(colours(12, 39, palette.highlight, palette.boxBackground));
  EXPECT_TRUE(colours(12, 38, palette.boxText, palette.boxBackground));
  EXPECT_TRUE(colours(13, 25, palette.highlight, palette.boxBackground));
  EXPECT_TRUE(colours(13, 47, palette.highlight, palette.boxBackground));
  EXPECT_TRUE(colours(13, 65, palette.highlight, palette.boxBackground));

  // Enter does nothing without a file; neither do M and D before a pass.
  TextScreen before = screen();
  keys->pushKeys("\rMmDdx");
  run();
  EXPECT_EQ(phase, phase::startUp);
  EXPECT_EQ(visibleText(screen()), visibleText(before));
}

TEST_F(FileMenu, AfterAPassRowByRowWithMarkDeleteAndTheSetUpTab) {
  // This test draws and types nothing, so the names need no file behind them.
  names.downloadPath = "\\MSGS\\";
  names.baseName = "NEWS";
  names.extension = "MSG";
  names.downloadFileName = "NEWS.MSG";
  phase = phase::returnToMenus;
  drawTitleScreen(ui, names);
  expectTitleBox();
  EXPECT_EQ(row(8), boxRowText(std::string(16, ' ') + "File Menu Options (file name):  NEWS.MSG"));
  // The heading starts at column 20, its fixed text is 30 characters long and two blanks follow,
  // so the name begins at column 52. Column 51 is the last blank and keeps the plain box colour.
  EXPECT_TRUE(colours(8, 51, palette.boxText, palette.boxBackground));
  EXPECT_TRUE(colours(8, 52, palette.highlight, palette.boxBackground));
  EXPECT_EQ(row(13), boxRowText(std::string(20, ' ') + "(L)ist File Names in:  \\MSGS\\"));
  EXPECT_EQ(row(14), boxRowText(std::string(25, ' ') + "(M)ark File"));
  EXPECT_EQ(row(15), boxRowText(std::string(25, ' ') + "(D)elete File"));
  EXPECT_EQ(row(16), boxRowText(""));
  // The tab takes 24 columns, its two border pieces included, and 25 + 24 + 25 fills the same 74
  // columns as the plain bottom line.
  EXPECT_EQ(row(17), "  ╚" + repeat("═", 25) + "╡  <Enter> for SET-UP  ╞" + repeat("═", 25) + "╝");
  EXPECT_TRUE(colours(14, 30, palette.highlight, palette.boxBackground));
  EXPECT_TRUE(colours(15, 30, palette.highlight, palette.boxBackground));
  EXPECT_TRUE(colours(17, 33, palette.highlight, palette.boxBackground));
  EXPECT_TRUE(colours(17, 32, palette.boxText, palette.boxBackground));

  // A marked file, or one with a bookmark, is not offered the mark again.
  names.baseName = "NEWS#";
  names.downloadFileName = "NEWS#.MSG";
  drawFileMenu(ui, names);
  EXPECT_EQ(row(14), boxRowText(""));
  names.baseName = "NEWS!";
  names.downloadFileName = "NEWS!.MSG";
  // The mark line stays away because of the exclamation mark in the name, even with this setting
  // at `no`. Deleting is still offered for such a file.
  settings.findBookmark = FindBookmark::no;
  drawFileMenu(ui, names);
  EXPECT_EQ(row(14), boxRowText(""));
  EXPECT_EQ(row(15), boxRowText(std::string(25, ' ') + "(D)elete File"));

  // A file just picked has the tab but no mark or delete yet.
  phase = phase::filePicked;
  drawFileMenu(ui, names);
  EXPECT_EQ(row(14), boxRowText(""));
  EXPECT_EQ(row(15), boxRowText(""));
  EXPECT_NE(row(17).find("SET-UP"), std::string::npos);
}

// The column is 40 less half of the whole length, fixed text and name together. For 32 + 9 that is
// 19.5, which goes to 20; for 32 + 11 it is 18.5, which goes to 18. Rounding always up or always
// down would fail one of these two.
TEST(MenuHeadings, CentreWithAHalfGoingToTheEvenColumn) {
  struct Case {
    int fixed, n, column;
  };
  for (Case c : {Case{32, 0, 24}, Case{32, 8, 20}, Case{32, 9, 20}, Case{32, 11, 18}, Case{32, 13, 18},
                 Case{18, 14, 24}, Case{18, 15, 24}, Case{18, 17, 22}})
    EXPECT_EQ(headingColumn(c.fixed, c.n), c.column) << c.fixed << " + " << c.n;
}

// A name is cut at its front, and three dots stand for what went. On row 8 the dots and the tail
// make 41 characters: with the fixed 32 that centres at 3.5, rounded to column 4, the first one
// inside the border. One more character would start in column 3, on the border itself. The
// directory on row 13 has the 31 columns from 47 to 77.
TEST_F(FileMenu, NamesTooLongForTheBoxKeepTheirEndAndTheBorders) {
  names.downloadPath = "\\HOME\\SOMEONE\\WITH\\A\\DEEP\\TREE\\OF\\DOWNLOADS\\";
  names.downloadFileName = "a-host-name-much-longer-than-eight-dot-three.msg";
  phase = phase::filePicked;
  drawTitleScreen(ui, names);
  for (int r = 8; r <= 13; ++r) {
    EXPECT_EQ(bytes(r, 3, 1), "\xBA") << r;
    EXPECT_EQ(bytes(r, 78, 1), "\xBA") << r;
  }
  EXPECT_EQ(row(8), boxRowText("File Menu Options (file name):  ...e-much-longer-than-eight-dot-three.msg"));
  EXPECT_EQ(bytes(13, 47, 31), "...TH\\A\\DEEP\\TREE\\OF\\DOWNLOADS\\");
}

// Entering a path drops the chosen file, since its name belonged to the old directory, and with it
// go mark, delete and the set-up tab. The stored form has outer blanks removed, backslashes turned
// into slashes and one slash at the end. An empty entry stays empty instead of becoming "/", which
// would mean the root and not the default directory.
TEST_F(FileMenu, PathEntryStoresTheDirectoryInTheCaseTypedAndDropsTheFile) {
  struct Case {
    std::string typed, stored, shown;
  };
  for (const Case& c : {Case{"c:/msgs", "c:/msgs/", "c:/msgs/"}, Case{"A:", "A:/", "A:/"},
                        Case{"  /home/Ann/bbs  ", "/home/Ann/bbs/", "/home/Ann/bbs/"},
                        Case{"\\bbs\\Sub", "/bbs/Sub/", "/bbs/Sub/"},
                        Case{"", "", "(default directory)"}}) {
    SCOPED_TRACE(c.typed);
    names.downloadFileName = "NEWS.MSG";
    phase = phase::returnToMenus;
    drawTitleScreen(ui, names);
    keys->pushKeys("P" + c.typed + "\r");
    run();
    EXPECT_EQ(names.downloadPath, c.stored);
    EXPECT_EQ(names.downloadFileName, "");
    EXPECT_EQ(phase, phase::noFile);
    EXPECT_FALSE(screen().cursorVisible);
    EXPECT_EQ(row(13), boxRowText(std::string(20, ' ') + "(L)ist File Names in:  " + c.shown));
    EXPECT_EQ(row(17), "  ╚" + repeat("═", 74) + "╝");
  }
  // A path that already ends in a slash gets no second one.
  EXPECT_EQ(normalisedDownloadPath("Bbs\\x/"), "Bbs/x/");
}

// After a pass, with mark and delete offered: keys of no table (every character
// beyond ASCII among them) rename, delete and draw nothing.
TEST_F(FileMenu, CharactersBeyondAsciiShiftTabAndAltWDoNothing) {
  ListingDir dir;
  afterPass(dir, "NEWS");
  drawTitleScreen(ui, names);
  const TextScreen before = screen();
  const auto listed = dir.listing();
  const DownloadNames namesBefore = names;
  keys->onlyLastWait = true;
  pushKeys(testing::keysOfNoTable());
  pushKeys(testing::charactersBeyondAscii());
  run();
  EXPECT_EQ(names.downloadFileName, "NEWS.MSG");
  EXPECT_FALSE(screen().cursorVisible);
  EXPECT_EQ(tunesPlayed(), 0u);
  EXPECT_EQ(dir.listing(), listed);
  EXPECT_EQ(names.downloadFilePath, namesBefore.downloadFilePath);
  EXPECT_EQ(phase, phase::returnToMenus);
  EXPECT_EQ(visibleText(screen()), visibleText(before));
  // The menu ignores an unknown key in silence. The file picker differs here: it beeps at a
  // character that could begin a name when no listed name begins so.
  EXPECT_EQ(beeps(), 0);
}

// Every character the terminal types that a cell can show stays in the path, in any
// script; row 13 shows it as typed.
TEST_F(FileMenu, APathTypedInAnyScriptKeepsEveryCharacter) {
  struct Typed {
    std::u32string keys;
    const char* path;  // how the stored path begins
    const char* shown;  // row 13 from column 47
  };
  const Typed cases[] = {
      {U"Почта", "Почта", "Почта"},
      {U"Ελλάδα", "Ελλάδα", "Ελλάδα"},
      {U"über", "über", "über"},
      {U"שלום", "שלום", "שלום"},
      {U"Zoë€", "Zoë€", "Zoë€"},
  };
  for (const Typed& t : cases) {
    // Fresh names for each script, so that a path left by the round before cannot satisfy the
    // check.
    names = DownloadNames{};
    drawTitleScreen(ui, names);
    keys->pushKeys("P");
    for (const char32_t c : t.keys) keys->pushKey(testing::chr(c));
    keys->pushKeys("\r");
    run();
    // Compared by its beginning because the stored path also has the closing slash.
    EXPECT_TRUE(names.downloadPath.starts_with(t.path)) << names.downloadPath;
    EXPECT_NE(rowText(screen(), 0, 13).find("(L)ist File Names in:  " + std::string(t.shown)), std::string::npos)
        << rowText(screen(), 0, 13);
  }
}

TEST_F(FileMenu, APathTypedWithCharactersBeyondAsciiIsKeptAsTyped) {
  drawTitleScreen(ui, names);
  keys->pushKeys("P/bbs/");
  pushKeys({testing::chr(U'\u00e1'), testing::chr(U'\u00d1')});
  keys->pushKeys("\r");
  run();
  EXPECT_EQ(names.downloadPath, "/bbs/\u00e1\u00d1/");  // a host path, in UTF-8
  // The same two letters in two encodings: the path keeps them as UTF-8, while `bytes` gives one
  // code page 437 byte for each cell. The 31 columns are 23 of label, 5 of "/bbs/", 2 letters and
  // the closing slash.
  EXPECT_EQ(bytes(13, 24, 31), "(L)ist File Names in:  /bbs/\xa0\xa5/");
}

TEST_F(FileMenu, ARefusedPathLeavesNoTraceBelowTheField) {
  drawTitleScreen(ui, names);
  TextScreen before = screen();
  // The comma makes the first entry a refused one. The field then asks again without another P, so
  // the next keys, "ok" and Enter, are the second try.
  keys->pushKeys("pone,two\rok\r");
  run();
  EXPECT_EQ(names.downloadPath, "ok/");
  for (int r = 14; r <= 25; ++r) EXPECT_EQ(rowText(screen(), 0, r), rowText(before, 0, r)) << r;
  EXPECT_EQ(rowText(screen(), 0, 13).substr(0, 3), rowText(before, 0, 13).substr(0, 3));
}

TEST_F(FileMenu, MarkingRenamesTheFileOnDiskAndTheMarkLineGoes) {
  struct Case {
    std::string base, marked;
  };
  // The second base name already has eight characters. Its mark becomes a ninth one and does not
  // replace the last letter.
  for (const Case& c : {Case{"NEWS", "NEWS#"}, Case{"ABCDEFGH", "ABCDEFGH#"}}) {
    SCOPED_TRACE(c.base);
    ListingDir dir;
    afterPass(dir, c.base);
    drawTitleScreen(ui, names);
    keys->atWaits.clear();
    keys->pushKeys("My");
    run();
    ASSERT_GE(keys->atWaits.size(), 2u);
    // `atWaits` holds the screen as it stood at each wait for a key: entry 0 is the menu waiting
    // for M, entry 1 the question waiting for its answer. The question starts at column 30 for
    // both names, so it is not centred by its length.
    EXPECT_EQ(rowAt(keys->atWaits[1], 25), std::string(29, ' ') + "Mark " + c.base + ".MSG? (y/N)");
    EXPECT_TRUE(dir.exists(c.marked + ".MSG"));
    EXPECT_FALSE(dir.exists(c.base + ".MSG"));
    EXPECT_EQ(names.baseName, c.marked);
    EXPECT_EQ(names.downloadFileName, c.marked + ".MSG");
    EXPECT_EQ(names.downloadFilePath, dir.dosPath() + c.marked + ".MSG");
    EXPECT_EQ(row(14), boxRowText(""));
    EXPECT_EQ(row(25), "");
    EXPECT_TRUE(colours(25, 1, palette.backdrop, palette.menuBackdrop));
    // Marked once, the file is not offered the mark again: M asks nothing.
    size_t waits = keys->atWaits.size();
    keys->pushKeys("M");
    run();
    // Two more waits are the one that takes M and the one that finds the script empty. A question
    // would have added a third.
    EXPECT_EQ(keys->atWaits.size(), waits + 2);
  }
  EXPECT_TRUE(reported.empty());
}

TEST_F(FileMenu, AMarkedNameThatExistsLeavesBothFilesAndTheWholeOldName) {
  ListingDir dir;
  afterPass(dir, "ABCDEFGH");
  // The target name is taken beforehand. A plain POSIX rename would replace this file without a
  // word, so the mark has to notice it and report an error, and the names in memory may change
  // only once the file itself is renamed.
  dir.write("ABCDEFGH#.MSG", "another file");
  drawTitleScreen(ui, names);
  keys->pushKeys("my");
  run();
  EXPECT_EQ(reported, std::vector<int>{err::fileAlreadyExists});
  EXPECT_EQ(dir.read("ABCDEFGH.MSG"), "messages of ABCDEFGH");
  EXPECT_EQ(dir.read("ABCDEFGH#.MSG"), "another file");
  EXPECT_EQ(names.baseName, "ABCDEFGH");
  EXPECT_EQ(names.downloadFileName, "ABCDEFGH.MSG");
  EXPECT_EQ(names.downloadFilePath, dir.dosPath() + "ABCDEFGH.MSG");
  EXPECT_EQ(row(14), boxRowText(std::string(25, ' ') + "(M)ark File"));
}

TEST_F(FileMenu, AnyAnswerButYesLeavesTheFileAsItWas) {
  ListingDir dir;
  afterPass(dir, "NEWS");
  drawTitleScreen(ui, names);
  // Five questions in a row, three for mark and two for delete, answered with n, N, Enter, n and
  // Esc. Enter counts as the capital N that the prompt shows as its default.
  keys->pushKeys("MnMNM\rDnD\x1b");
  run();
  EXPECT_TRUE(dir.exists("NEWS.MSG"));
  EXPECT_EQ(names.downloadFileName, "NEWS.MSG");
  EXPECT_EQ(phase, phase::returnToMenus);
}

TEST_F(FileMenu, DeletingAsksAtTheComputedColumnAndRemovesTheFile) {
  ListingDir dir;
  afterPass(dir, "NEWS");
  dir.write("OTHER.MSG", "stays");
  // The scratch directory's place sets the path's length, and so the column: the
  // question is centred on column 20 while the path fits uncut.
  int length = int(names.downloadFilePath.size());
  if (length > 39) GTEST_SKIP() << "the scratch path is too long to show uncut: " << names.downloadFilePath;
  // The words around the path take 32 + 8 = 40 columns, so on a row of 80 the path decides the
  // rest. A path of 25 gives (40 - 25) / 2 = column 7; one of 39 gives 0, which is raised to
  // column 1, and the question then ends at column 79.
  int column = std::max(1, (40 - length) / 2);
  drawTitleScreen(ui, names);
  keys->pushKeys("Dy");
  run();
  ASSERT_GE(keys->atWaits.size(), 2u);
  EXPECT_EQ(rowAt(keys->atWaits[1], 25), std::string(column - 1, ' ') + "Are you SURE you want to DELETE " +
                                              names.downloadPath + "NEWS.MSG?  (y/N)");
  EXPECT_EQ(tunesPlayed(), 1u);  // the warning, with sound off
  EXPECT_FALSE(dir.exists("NEWS.MSG"));
  EXPECT_EQ(dir.read("OTHER.MSG"), "stays");
  EXPECT_EQ(phase, phase::noFile);
  EXPECT_EQ(names.downloadFileName, "");
  EXPECT_EQ(row(8), boxRowText(std::string(20, ' ') + "File Menu Options (file name):"));
  for (int r = 14; r <= 16; ++r) EXPECT_EQ(row(r), boxRowText("")) << r;
  EXPECT_EQ(row(17), "  ╚" + repeat("═", 74) + "╝");
  EXPECT_EQ(row(25), "");
}

TEST_F(FileMenu, DeletingABookmarkedFileRemovesItsBookmarkFileToo) {
  ListingDir dir;
  afterPass(dir, "NEWS!", phase::bookmarkAndQuit);
  // The bookmark file has the capture's name with the exclamation mark turned into a dollar sign.
  // The length is passed because the text contains zero bytes, and without it the string would end
  // at the first one.
  dir.write("NEWS$.MSG", std::string("\x10\0\0\0", 4));
  // The same name without the mark belongs to a different capture, which the delete must leave
  // alone.
  dir.write("NEWS.MSG", "another file");
  settings.findBookmark = FindBookmark::yes;
  drawTitleScreen(ui, names);
  keys->pushKeys("dY");
  run();
  EXPECT_FALSE(dir.exists("NEWS!.MSG"));
  EXPECT_FALSE(dir.exists("NEWS$.MSG"));
  EXPECT_EQ(dir.read("NEWS.MSG"), "another file");
  EXPECT_EQ(phase, phase::noFile);
}

// The immutable flag on a file for as long as it lives: no one, root included, can
// remove it. Not every filesystem has the flag, and only root may set it.
class Immutable {
 public:
  explicit Immutable(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    int flags = 0;
    // The present flags are read first and written back with one bit added, so the file's other
    // flags survive. The chain stops at the first failure and leaves `set_` false, which is how a
    // test learns that the flag cannot be had here.
    set_ = fd_.valid() && ::ioctl(fd_.get(), FS_IOC_GETFLAGS, &flags) == 0 &&
           (flags |= FS_IMMUTABLE_FL, ::ioctl(fd_.get(), FS_IOC_SETFLAGS, &flags) == 0);
  }
  ~Immutable() {
    int flags = 0;
    // Takes away only a flag that this object has set. The destructor's body runs before its
    // members are destroyed, so the descriptor is still open.
    if (set_ && ::ioctl(fd_.get(), FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_IMMUTABLE_FL;
      ::ioctl(fd_.get(), FS_IOC_SETFLAGS, &flags);
    }
  }
  bool set() const { return set_; }

 private:
  UniqueFd fd_;
  bool set_ = false;
};

TEST_F(FileMenu, ACaptureThatCannotBeRemovedKeepsItsBookmarkFile) {
  ListingDir dir;
  afterPass(dir, "NEWS!", phase::bookmarkAndQuit);
  dir.write("NEWS$.MSG", std::string("\x10\0\0\0", 4));
  // Declared after `dir` and so destroyed before it: the flag is off again by the time the scratch
  // directory goes, on the skip path too.
  Immutable fixed(dir.path() + "/NEWS!.MSG");
  if (!fixed.set()) GTEST_SKIP() << "no immutable flag here";
  settings.findBookmark = FindBookmark::yes;
  drawTitleScreen(ui, names);
  keys->pushKeys("dY");
  run();
  // The capture has to go first and its bookmark only after that succeeded. The other order would
  // leave a capture that still exists without its bookmark.
  EXPECT_EQ(reported, std::vector<int>{err::permissionDenied});
  EXPECT_TRUE(dir.exists("NEWS!.MSG"));
  EXPECT_EQ(dir.read("NEWS$.MSG"), std::string("\x10\0\0\0", 4));  // still the file's bookmark
  EXPECT_EQ(names.downloadFileName, "NEWS!.MSG");
}

TEST_F(FileMenu, AnExclamationMarkOutsideTheBaseNameMakesNoBookmarkFileToDelete) {
  ListingDir dir;
  afterPass(dir, "NEWS");
  dir.write("NEWS.M!G", "messages");
  dir.write("NEWS.M$G", "another file");
  // The mark counts in the base name alone. Replacing it anywhere in the whole name would turn
  // NEWS.M!G into NEWS.M$G and delete a file that has nothing to do with this one.
  names.extension = "M!G";
  names.downloadFileName = "NEWS.M!G";
  names.downloadFilePath = names.downloadPath + names.downloadFileName;
  drawTitleScreen(ui, names);
  keys->pushKeys("dY");
  run();
  EXPECT_FALSE(dir.exists("NEWS.M!G"));
  EXPECT_EQ(dir.read("NEWS.M$G"), "another file");
  EXPECT_TRUE(reported.empty());
}

TEST_F(FileMenu, ALongPathAsksFromColumnOneAndAFailedDeleteKeepsTheFileChosen) {
  ListingDir dir;
  // This folder, its backslash and NEWS.MSG make 29 characters, so the scratch path has to bring
  // at least 11 more for the whole to pass 39 and be cut. The three dots and the last 36
  // characters then fill those 39.
  dir.makeDirectory("A-RATHER-LONG-FOLDER");
  afterPass(dir, "NEWS");
  names.downloadPath = dir.dosPath() + "A-RATHER-LONG-FOLDER\\";
  names.downloadFilePath = names.downloadPath + "NEWS.MSG";  // not there: the delete fails
  drawTitleScreen(ui, names);
  keys->pushKeys("Dy");
  run();
  ASSERT_GE(keys->atWaits.size(), 2u);
  // Shortened to keep the question on the row: its end, with the file name.
  EXPECT_EQ(rowAt(keys->atWaits[1], 25),
            "Are you SURE you want to DELETE ..." + names.downloadFilePath.substr(names.downloadFilePath.size() - 36) +
                "?  (y/N)");
  EXPECT_EQ(reported, std::vector<int>{err::fileNotFound});
  EXPECT_EQ(phase, phase::returnToMenus);
  EXPECT_EQ(names.downloadFileName, "NEWS.MSG");
  // The file of the same name one level up is untouched, so the delete went by the directory in
  // the names.
  EXPECT_TRUE(dir.exists("NEWS.MSG"));
}

}  // namespace
}  // namespace ms
