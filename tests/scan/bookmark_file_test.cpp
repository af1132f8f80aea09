#include "scan/bookmark_file.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/listing_dir.h"

namespace ms {
namespace {

class BookmarkFile : public ::testing::Test {
 protected:
  testing::ListingDir dir;
  std::string name(const std::string& file) const { return dir.host(file); }
};

TEST_F(BookmarkFile, FourLittleEndianBytesRoundTrip) {
  for (int64_t position : {int64_t(1), int64_t(0x01020304), int64_t(-5000), int64_t(2147483647), int64_t(-2147483647)}) {
    ASSERT_EQ(writeBookmark(name("NEWS$.MSG"), position), BookmarkWrite::written);
    EXPECT_EQ(readBookmark(name("NEWS$.MSG")), position);
  }
  writeBookmark(name("NEWS$.MSG"), 0x01020304);
  EXPECT_EQ(dir.read("NEWS$.MSG"), std::string("\x04\x03\x02\x01", 4));
}

TEST_F(BookmarkFile, APositionBeyondFourSignedBytesIsRefusedAndNothingWritten) {
  const int64_t beyond = int64_t(std::numeric_limits<int32_t>::max()) + 1;
  EXPECT_FALSE(bookmarkCanHold(beyond));
  EXPECT_FALSE(bookmarkCanHold(-beyond));
  EXPECT_EQ(writeBookmark(name("BIG$.MSG"), beyond), BookmarkWrite::positionTooLarge);
  EXPECT_EQ(writeBookmark(name("BIG$.MSG"), -(int64_t(5) << 32)), BookmarkWrite::positionTooLarge);
  EXPECT_FALSE(dir.exists("BIG$.MSG"));
}

TEST_F(BookmarkFile, ALongerFileKeepsItsLaterBytesAndAShortOneGivesNoPosition) {
  dir.write("OLD$.MSG", "abcdefgh");
  writeBookmark(name("OLD$.MSG"), 0x41414141);
  EXPECT_EQ(dir.read("OLD$.MSG"), "AAAAefgh");
  dir.write("CUT$.MSG", "\x10\x00");
  EXPECT_EQ(readBookmark(name("CUT$.MSG")), 0);
}

}  // namespace
}  // namespace ms
