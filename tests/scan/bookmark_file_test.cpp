/*
 * Writes bookmark positions to a file and checks both its exact bytes and the position read back,
 * then gives the reader hand-made files whose size alone decides how they are read.
 */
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

TEST_F(BookmarkFile, FourLittleEndianBytesUpToTwoGiBThenEight) {
  struct Case {
    int64_t position;
    std::string bytes;
  };
  const int64_t beyond = int64_t(std::numeric_limits<int32_t>::max()) + 1;
  // Explicit lengths keep the zero bytes, where a string made from the bare literal would end.
  const Case cases[] = {
      {1, std::string("\x01\0\0\0", 4)},
      {0x01020304, "\x04\x03\x02\x01"},
      {-5000, "\x78\xec\xff\xff"},
      {2147483647, "\xff\xff\xff\x7f"},
      {-2147483647, std::string("\x01\0\0\x80", 4)},
      {beyond, std::string("\0\0\0\x80\0\0\0\0", 8)},
      {-beyond, std::string("\0\0\0\x80\xff\xff\xff\xff", 8)},
      {int64_t(0x0102030405) << 8, std::string("\0\x05\x04\x03\x02\x01\0\0", 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    writeBookmark(name("NEWS$.MSG"), c.position);
    EXPECT_EQ(dir.read("NEWS$.MSG"), c.bytes);
    EXPECT_EQ(readBookmark(name("NEWS$.MSG")), c.position);
  }
  EXPECT_FALSE(bookmarkFitsFourBytes(beyond));
  // -2147483648 would fit an int32_t, yet it takes eight bytes: the short form stops at
  // -2147483647.
  EXPECT_FALSE(bookmarkFitsFourBytes(-beyond));
}

TEST_F(BookmarkFile, ByItsSizeFromTheFileAsItStands) {
  // The older program wrote 4 bytes into whatever file was there: only exactly 8
  // bytes are the long form.
  dir.write("OLD$.MSG", "AAAAefghi");
  EXPECT_EQ(readBookmark(name("OLD$.MSG")), 0x41414141);
  dir.write("OLD$.MSG", "AAAAefg");
  EXPECT_EQ(readBookmark(name("OLD$.MSG")), 0x41414141);
  dir.write("CUT$.MSG", std::string("\x10\x00", 2));
  // Two bytes are too few for the short form, so the result is 0, not 0x10.
  EXPECT_EQ(readBookmark(name("CUT$.MSG")), 0);
  // A new bookmark replaces the old file whole.
  writeBookmark(name("OLD$.MSG"), 0x42424242);
  // Overwriting in place would leave "BBBBefg".
  EXPECT_EQ(dir.read("OLD$.MSG"), "BBBB");
}

}  // namespace
}  // namespace ms
