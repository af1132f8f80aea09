/*
 * Pins down the names textEncodingNamed accepts, with or without the hyphen and in either case,
 * and that an unknown or empty name gives nullopt instead of some default encoding.
 */
#include "state/text_encoding.h"

#include <gtest/gtest.h>

namespace ms {
namespace {

TEST(TextEncodingNamed, TakesTheUsualSpellingsInAnyCaseAndNothingElse) {
  EXPECT_EQ(textEncodingNamed("utf-8"), TextEncoding::utf8);
  EXPECT_EQ(textEncodingNamed("UTF8"), TextEncoding::utf8);
  EXPECT_EQ(textEncodingNamed("Latin-1"), TextEncoding::latin1);
  EXPECT_EQ(textEncodingNamed("ISO-8859-1"), TextEncoding::latin1);
  EXPECT_EQ(textEncodingNamed("cp437"), TextEncoding::cp437);
  EXPECT_EQ(textEncodingNamed("utf-16"), std::nullopt);
  EXPECT_EQ(textEncodingNamed(""), std::nullopt);
}

}  // namespace
}  // namespace ms
