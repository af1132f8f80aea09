#include "state/download_marks.h"

#include <gtest/gtest.h>

namespace ms {
namespace {

struct MarkCase {
  std::string base;
  bool fileMenuMark, bookmarkMark;  // what the base name carries
  std::string fileMenuMarked;       // the base name once marked "#"
  std::string bookmarkMarked;       // the base name once marked "!"
  std::string before;               // the base name with its mark taken off
};

// A mark never costs a character of the name, whatever its length; the bookmark
// takes the place of a "#" that ends the name.
const MarkCase kMarkCases[] = {
    {"NEWSY", false, false, "NEWSY#", "NEWSY!", "NEWSY"},
    {"ABCDEFGH", false, false, "ABCDEFGH#", "ABCDEFGH!", "ABCDEFGH"},
    {"Fido-Echo-Capture", false, false, "Fido-Echo-Capture#", "Fido-Echo-Capture!", "Fido-Echo-Capture"},
    {"NEWS#", true, false, "NEWS##", "NEWS!", "NEWS"},
    {"ABCDEFG#", true, false, "ABCDEFG##", "ABCDEFG!", "ABCDEFG"},
    {"NE#WS", true, false, "NE#WS#", "NE#WS!", "NE#WS"},
    {"LONGNAME9#", true, false, "LONGNAME9##", "LONGNAME9!", "LONGNAME9"},
    {"NEWS!", false, true, "NEWS!#", "NEWS!!", "NEWS"},
    {"ABCDEFG!", false, true, "ABCDEFG!#", "ABCDEFG!!", "ABCDEFG"},  // cut by an older run
    {"A!B", false, true, "A!B#", "A!B!", "A!B"},
    {"NEWS!#", true, true, "NEWS!##", "NEWS!!", "NEWS!"},
    {"NE$WS", false, false, "NE$WS#", "NE$WS!", "NE$WS"},
    {"J\xC3\xBCrgen-M\xC3\xBCller", false, false, "J\xC3\xBCrgen-M\xC3\xBCller#", "J\xC3\xBCrgen-M\xC3\xBCller!",
     "J\xC3\xBCrgen-M\xC3\xBCller"},  // no cut inside a UTF-8 character
    {"", false, false, "#", "!", ""},
};

TEST(DownloadMarks, WhatABaseNameCarriesAndItsNamesWithAndWithoutAMark) {
  for (const MarkCase& c : kMarkCases) {
    SCOPED_TRACE(c.base);
    EXPECT_EQ(carriesFileMenuMark(c.base), c.fileMenuMark);
    EXPECT_EQ(carriesBookmarkMark(c.base), c.bookmarkMark);
    EXPECT_EQ(fileMenuMarkedBaseName(c.base), c.fileMenuMarked);
    EXPECT_EQ(bookmarkMarkedBaseName(c.base), c.bookmarkMarked);
    EXPECT_EQ(baseNameBeforeMark(c.base), c.before);
  }
}

TEST(DownloadMarks, OnlyTheLastCharacterIsTheMarkThatComesOff) {
  EXPECT_TRUE(endsInMark("NEWS!", kBookmarkMark));
  EXPECT_FALSE(endsInMark("NEWS!#", kBookmarkMark));
  EXPECT_TRUE(endsInMark("NEWS!#", kFileMenuMark));
  EXPECT_FALSE(endsInMark("A!B", kBookmarkMark));
  EXPECT_FALSE(endsInMark("", kBookmarkMark));
}

TEST(DownloadMarks, TheBookmarkFileHasTheFirstExclamationMarkOfTheFileNameAsDollar) {
  struct Case {
    std::string fileName, bookmark;
  };
  for (const Case& c : {Case{"NEWS!.MSG", "NEWS$.MSG"}, Case{"ABCDEFG!.MSG", "ABCDEFG$.MSG"},
                        Case{"longhostname!.MSG", "longhostname$.MSG"}, Case{"A!B!.MSG", "A$B!.MSG"},
                        Case{"NEWS.MSG", "NEWS.MSG"}}) {
    SCOPED_TRACE(c.fileName);
    EXPECT_EQ(bookmarkFileName(c.fileName), c.bookmark);
  }
  // The picker hides every name holding "$", wherever it stands.
  EXPECT_TRUE(isBookmarkFileName("NEWS$.MSG"));
  EXPECT_TRUE(isBookmarkFileName("NE$WS.MSG"));
  EXPECT_FALSE(isBookmarkFileName("NEWS!.MSG"));
}

TEST(DownloadMarks, AnExclamationMarkInADirectoryIsNeverTheMark) {
  DownloadNames names{"C:\\BBS!\\", "NEWS!", "MSG", "NEWS!.MSG", "C:\\BBS!\\NEWS!.MSG"};
  EXPECT_EQ(bookmarkFilePath(names), "C:\\BBS!\\NEWS$.MSG");
  names = {"C:\\BBS!\\", "NEWS", "MSG", "NEWS.MSG", "C:\\BBS!\\NEWS.MSG"};
  EXPECT_FALSE(carriesBookmarkMark(names.baseName));
  EXPECT_EQ(bookmarkFilePath(names), "C:\\BBS!\\NEWS.MSG");
}

}  // namespace
}  // namespace ms
