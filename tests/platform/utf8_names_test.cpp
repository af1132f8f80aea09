#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace ms {
namespace {

// Host names come from the disk in any encoding: what is not UTF-8 shows as one "?"
// a byte, and never takes the characters after it along.
TEST(Utf8ToCp437, EachByteThatIsNoUtf8ShowsAsOneMarkAndTheRestReadsOn) {
  struct Case {
    std::string utf8, cp437;
  };
  for (const Case& c : {
           Case{"a\xFF" "b.MSG", "a?b.MSG"},
           Case{"J\xC3\xBCrgen", "J\x81rgen"},                 // valid: its glyph
           Case{"M\xFCller.txt", "M?ller.txt"},                // Latin-1 byte
           Case{"\xC3", "?"},                                  // cut at the end
           Case{"\xC3(x", "?(x"},                              // lead byte without its follower
           Case{"\xE2\x94", "??"},                             // cut three-byte sequence
           Case{"\xC0\xAF" "z", "??z"},                        // overlong
           Case{"\xED\xA0\x80", "???"},                        // surrogate
           Case{"\xF4\x90\x80\x80", "????"},                   // past U+10FFFF
           Case{"\x80\xBF" "ok", "??ok"},                      // lone followers
           Case{"\xE2\x95\x91 \xF0\x9F\x98\x80!", "\xBA ?!"},  // no glyph: one mark a character
       }) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(utf8ToCp437(c.utf8), c.cp437);
  }
}

}  // namespace
}  // namespace ms
