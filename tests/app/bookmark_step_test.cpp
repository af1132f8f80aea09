/*
 * Tests how a bookmark is left on a download file and taken off again, on real files in a scratch
 * directory. Leaving one writes the position to a "$" file and renames the download file with "!";
 * taking it returns the position, deletes the "$" file and removes the "!" where the plain name is
 * free. The fixture's names and settings carry the state from one step to the next, so
 * leaveBookmark has to run before resume. Errors are collected in reported, which stays empty
 * unless a step reports a failure.
 */
#include "app/bookmark_step.h"

#include <gtest/gtest.h>

#include <vector>

#include "state/download_marks.h"
#include "platform/files.h"
#include "scan/bookmark_file.h"
#include "menus/recording_route.h"
#include "support/case_name.h"
#include "support/listing_dir.h"

namespace ms {
namespace {

using testing::ListingDir;

// The chosen file as the menus leave it.
struct BookmarkFixture : ::testing::Test {
  ListingDir dir;
  DownloadNames names;
  Settings settings;
  std::vector<int> reported;
  // Built from reported and names, so it must stay declared after both: members are initialised in
  // order of declaration.
  ErrorRoute errors = testing::recordingRoute(reported, names);

  // Sets the name parts and the joined names together, always for the scratch directory itself; a
  // test in a subdirectory has to change the paths afterwards.
  void choose(const std::string& base, const std::string& extension) {
    names.downloadPath = dir.dosPath();
    names.baseName = base;
    names.extension = extension;
    names.downloadFileName = joinFileName(base, extension);
    names.downloadFilePath = names.downloadPath + names.downloadFileName;
  }
  // Key B's part, as it names things: a file that carries the mark keeps its name
  // and bookmark file; otherwise the shortened base name with "$".
  void leaveBookmark(int64_t position) {
    if (carriesBookmarkMark(names.baseName)) {
      writeBookmark(bookmarkFilePath(names), position);
    } else {
      // Only baseName changes here. For NEWS# it becomes NEWS and the bookmark goes to NEWS$.MSG,
      // while downloadFileName still holds NEWS#.MSG, the name on disk until markBookmarkedFile
      // renames it.
      names.baseName = baseNameBeforeMark(bookmarkMarkedBaseName(names.baseName));
      writeBookmark(names.downloadPath + names.baseName + "$." + names.extension, position);
    }
    markBookmarkedFile(names, settings, errors);
  }
  // The next pass: the picker's choice of the marked file with Find Bookmark YES.
  int64_t resume() {
    // Joins the names again from the baseName the last step left, so a base name out of step with
    // the file on disk would make the resume fail.
    choose(names.baseName, names.extension);
    settings.findBookmark = FindBookmark::yes;
    return takeBookmark(names, settings, errors);
  }
};

struct RoundTrip {
  const char* name;
  std::string base;
  std::string marked;    // the file name while the bookmark stands
  std::string bookmark;  // its bookmark file
  std::string resumed;   // the name after the bookmark was taken
};

class BookmarkRoundTrip : public BookmarkFixture, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(BookmarkRoundTrip, LeavesTheMarkedPairAndResumesAtThePositionUnderTheNameWithoutTheMark) {
  const RoundTrip& c = GetParam();
  dir.write(c.base + ".MSG", "the messages");
  choose(c.base, "MSG");

  leaveBookmark(4321);
  EXPECT_EQ(names.downloadFileName, c.marked);
  EXPECT_EQ(names.downloadFilePath, dir.dosPath() + c.marked);
  EXPECT_EQ(settings.findBookmark, FindBookmark::yes);
  EXPECT_TRUE(dir.exists(c.marked));
  EXPECT_FALSE(dir.exists(c.base + ".MSG"));
  // 4321 is 0x10E1, stored as four bytes with the lowest first: E1 10 00 00. The length is given
  // because the string would otherwise end at the first zero byte.
  EXPECT_EQ(dir.read(c.bookmark), std::string("\xE1\x10\0\0", 4));

  EXPECT_EQ(resume(), 4321);
  EXPECT_EQ(settings.findBookmark, FindBookmark::yes);  // the pass seeks, then sets none
  EXPECT_EQ(names.downloadFileName, c.resumed);
  EXPECT_EQ(names.downloadFilePath, dir.dosPath() + c.resumed);
  EXPECT_EQ(dir.read(c.resumed), "the messages");
  EXPECT_FALSE(dir.exists(c.marked));
  EXPECT_FALSE(dir.exists(c.bookmark));
  EXPECT_TRUE(reported.empty());
}

// The rows with 8 and 17 characters show that a base name is not cut to make room for the mark.
// NEWS# is the one row that does not get its first name back: its "#" gives way to "!", and it
// resumes as NEWS.MSG.
INSTANTIATE_TEST_SUITE_P(
    BaseNames, BookmarkRoundTrip,
    ::testing::Values(RoundTrip{"Short", "NEWSY", "NEWSY!.MSG", "NEWSY$.MSG", "NEWSY.MSG"},
                      RoundTrip{"EightCharacters", "ABCDEFGH", "ABCDEFGH!.MSG", "ABCDEFGH$.MSG", "ABCDEFGH.MSG"},
                      RoundTrip{"SeventeenCharacters", "Fido-Echo-Capture", "Fido-Echo-Capture!.MSG",
                                "Fido-Echo-Capture$.MSG", "Fido-Echo-Capture.MSG"},
                      RoundTrip{"AlreadyMarkedInTheFileMenu", "NEWS#", "NEWS!.MSG", "NEWS$.MSG", "NEWS.MSG"},
                      RoundTrip{"LowerCase", "news", "news!.MSG", "news$.MSG", "news.MSG"},
                      RoundTrip{"LongHostName", "longhostname", "longhostname!.MSG", "longhostname$.MSG",
                                "longhostname.MSG"}),
    testing::ByName());

TEST_F(BookmarkFixture, PositionsThatCannotBeUsedReadFromTheBeginningAndStillTakeTheBookmarkOff) {
  struct Case {
    const char* what;
    std::string bytes;  // the bookmark file; empty: none
  };
  // Four zero bytes give position 0, four FF bytes give -1 as a signed number, and two bytes are
  // too few for a position. All end like the missing file: position 0 and findBookmark set to
  // none.
  for (const Case& c : {Case{"zero", std::string(4, '\0')}, Case{"negative", "\xFF\xFF\xFF\xFF"},
                        Case{"short", "\x05\x01"}, Case{"missing", ""}}) {
    SCOPED_TRACE(c.what);
    dir.write("NEWS!.MSG", "text");
    if (!c.bytes.empty()) dir.write("NEWS$.MSG", c.bytes);
    choose("NEWS!", "MSG");
    settings.findBookmark = FindBookmark::yes;
    EXPECT_EQ(takeBookmark(names, settings, errors), 0);
    EXPECT_EQ(settings.findBookmark, FindBookmark::none);
    EXPECT_FALSE(dir.exists("NEWS$.MSG"));
    EXPECT_EQ(names.downloadFileName, "NEWS.MSG");
    EXPECT_EQ(dir.read("NEWS.MSG"), "text");
    // Frees the plain name for the next case; with NEWS.MSG still there, NEWS!.MSG would keep its
    // mark.
    std::filesystem::remove(dir.host("NEWS.MSG"));
  }
  EXPECT_TRUE(reported.empty());
}

// Marking must not overwrite a file that already has the "!" name. The error is reported once, and
// the names go back to the file as it still stands on disk.
TEST_F(BookmarkFixture, ATakenMarkedNameLeavesTheFileUnderItsWholeOldNameAndBothFilesAsTheyWere) {
  dir.write("ABCDEFGH.MSG", "mine");
  dir.write("ABCDEFGH!.MSG", "another file");
  dir.write("ABCDEFGH$.MSG", std::string("\x07\0\0\0", 4));  // the other file's bookmark
  choose("ABCDEFGH", "MSG");
  settings.findBookmark = FindBookmark::none;

  names.baseName = baseNameBeforeMark(bookmarkMarkedBaseName(names.baseName));  // as key B leaves it
  markBookmarkedFile(names, settings, errors);

  EXPECT_EQ(reported, std::vector<int>{err::fileAlreadyExists});
  EXPECT_EQ(names.baseName, "ABCDEFGH");
  EXPECT_EQ(names.downloadFileName, "ABCDEFGH.MSG");
  EXPECT_EQ(names.downloadFilePath, dir.dosPath() + "ABCDEFGH.MSG");
  EXPECT_EQ(settings.findBookmark, FindBookmark::none);  // no mark: nothing to resume
  EXPECT_EQ(dir.read("ABCDEFGH.MSG"), "mine");
  EXPECT_EQ(dir.read("ABCDEFGH!.MSG"), "another file");
  EXPECT_TRUE(dir.exists("ABCDEFGH$.MSG"));
}

// ABCDEFG! is eight characters with its mark, so a letter cut off earlier cannot come back: the
// file resumes as ABCDEFG.MSG.
TEST_F(BookmarkFixture, ABookmarkLeftByAnOlderRunOnANameCutToSevenIsTakenUpAsBefore) {
  dir.write("ABCDEFG!.MSG", "text");
  writeBookmark(dir.dosPath() + "ABCDEFG$.MSG", 321);
  choose("ABCDEFG!", "MSG");
  settings.findBookmark = FindBookmark::yes;
  EXPECT_EQ(takeBookmark(names, settings, errors), 321);
  EXPECT_EQ(names.downloadFileName, "ABCDEFG.MSG");
  EXPECT_EQ(dir.read("ABCDEFG.MSG"), "text");
  EXPECT_FALSE(dir.exists("ABCDEFG$.MSG"));
  EXPECT_TRUE(reported.empty());
}

// The position counts even when the mark cannot come off. Unlike a taken name when marking, this
// is not reported as an error.
TEST_F(BookmarkFixture, ATakenUnmarkedNameKeepsTheMarkedNameAndStillResumes) {
  dir.write("NEWS!.MSG", "bookmarked");
  dir.write("NEWS.MSG", "another file");
  writeBookmark(dir.dosPath() + "NEWS$.MSG", 99);
  choose("NEWS!", "MSG");
  settings.findBookmark = FindBookmark::yes;

  EXPECT_EQ(takeBookmark(names, settings, errors), 99);
  EXPECT_EQ(names.downloadFileName, "NEWS!.MSG");
  EXPECT_EQ(names.downloadFilePath, dir.dosPath() + "NEWS!.MSG");
  EXPECT_EQ(dir.read("NEWS!.MSG"), "bookmarked");
  EXPECT_EQ(dir.read("NEWS.MSG"), "another file");
  EXPECT_FALSE(dir.exists("NEWS$.MSG"));
  EXPECT_TRUE(reported.empty());

  // A new bookmark on the file that kept its mark is its one bookmark again.
  settings.findBookmark = FindBookmark::none;
  // The base name still carries "!", so this writes NEWS$.MSG anew and keeps the file name.
  // NEWS.MSG is still taken, yet the resume below finds 150.
  leaveBookmark(150);
  EXPECT_EQ(names.downloadFileName, "NEWS!.MSG");
  EXPECT_EQ(settings.findBookmark, FindBookmark::yes);
  EXPECT_EQ(resume(), 150);
}

// Getting 2000 back, not 10, shows that the old bookmark file was overwritten.
TEST_F(BookmarkFixture, ABookmarkOnAFileThatKeptItsOldOneReplacesItInsteadOfMarkingTwice) {
  dir.write("NEWS!.MSG", "text");
  writeBookmark(dir.dosPath() + "NEWS$.MSG", 10);
  choose("NEWS!", "MSG");
  settings.findBookmark = FindBookmark::no;  // read from the beginning, bookmark left

  leaveBookmark(2000);
  EXPECT_EQ(names.downloadFileName, "NEWS!.MSG");
  EXPECT_FALSE(dir.exists("NEWS!!.MSG"));
  EXPECT_EQ(settings.findBookmark, FindBookmark::yes);
  EXPECT_EQ(resume(), 2000);
  EXPECT_EQ(names.downloadFileName, "NEWS.MSG");
  EXPECT_TRUE(dir.exists("NEWS.MSG"));
}

// Without a mark to replace, a bookmark path made from the name could be the download file itself,
// which would then be read as a position and deleted. The first four bytes of "precious" would not
// read as 0, so the result shows they were not used.
TEST_F(BookmarkFixture, AFileWithoutTheMarkIsNeverReadAsItsOwnBookmarkFile) {
  dir.write("NEWS.MSG", "precious");
  choose("NEWS", "MSG");
  settings.findBookmark = FindBookmark::yes;
  EXPECT_EQ(takeBookmark(names, settings, errors), 0);
  EXPECT_EQ(settings.findBookmark, FindBookmark::none);
  EXPECT_EQ(dir.read("NEWS.MSG"), "precious");
}

// The "!" in BBS! comes before the one in the file name, so a search of the whole path for the
// first "!" would change the directory instead of the name.
TEST_F(BookmarkFixture, AnExclamationMarkInTheDirectoryIsNoMark) {
  dir.makeDirectory("BBS!");
  dir.write("BBS!/NEWS!.MSG", "text");
  writeBookmark(dir.dosPath() + "BBS!\\NEWS$.MSG", 77);
  choose("NEWS!", "MSG");
  // choose has set the paths for the scratch directory, so both are moved to the subdirectory
  // here, the full path after the directory it is built from.
  names.downloadPath = dir.dosPath() + "BBS!\\";
  names.downloadFilePath = names.downloadPath + names.downloadFileName;
  settings.findBookmark = FindBookmark::yes;
  EXPECT_EQ(takeBookmark(names, settings, errors), 77);
  EXPECT_TRUE(dir.exists("BBS!/NEWS.MSG"));
  EXPECT_FALSE(dir.exists("BBS!/NEWS$.MSG"));
}

}  // namespace
}  // namespace ms
