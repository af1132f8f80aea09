/*
 * Tests the line editor on a headless console: keys are queued first, then readTypedLine or
 * readTypedText consumes them up to Enter, and the test compares the answer with the cells left on
 * screen. The queue has to end in Enter, since nobody types during the call. readTypedLine answers
 * in code page 437 bytes, readTypedText in UTF-8. Answer and screen can differ, because
 * surrounding blanks and quotes are dropped only from the answer.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "support/console/headless_frontend.h"
#include "support/case_name.h"
#include "support/test_keys.h"

namespace ms {
namespace {

class TypedLine : public ::testing::Test {
 protected:
  std::string row(int r, int column = 1, int length = 80) {
    return rowBytes(c.screen, 0, r).substr(column - 1, length);
  }

  // Each character one key, as keysOf types ASCII.
  void type(std::u32string_view text) {
    for (char32_t ch : text) kit->keys->pushKey(keyOfCharacter(ch));
  }

  // Must stay declared before c, which is initialised from it.
  std::unique_ptr<HeadlessConsole> kit = makeHeadlessConsole();
  Console& c = kit->console;
};

TEST_F(TypedLine, EchoesAfterThePromptInTheCurrentColoursWithoutTheBlanksAround) {
  setColours(c.screen, 14, 1);
  locate(c.screen, 12, 29);
  // The prompt fills columns 29 and 30 and the typed blanks 31 and 32, so the S lands in column
  // 33, checked below.
  kit->keys->pushKeys("  Smith J  \r");
  EXPECT_EQ(readTypedLine(c, "  "), "Smith J");
  EXPECT_EQ(row(12, 29, 14), "    Smith J   ");
  EXPECT_EQ(row(12, 1, 28), std::string(28, ' '));
  EXPECT_EQ(cellAt(c.screen, 0, 12, 33), (Cell{'S', 14, 1}));
}

TEST_F(TypedLine, BackspaceAndEscEditWhatIsOnScreen) {
  locate(c.screen, 5, 10);
  // Step by step: abx loses its x and gains c, Esc clears abc, zzz shrinks to z, and ok makes zok.
  // The cursor ends at 10 + 3 = 13.
  kit->keys->pushKeys("\babx\bc\x1bzzz\b\bok\r");  // Backspace on nothing does nothing
  EXPECT_EQ(readTypedLine(c), "zok");
  EXPECT_EQ(row(5, 10, 8), "zok     ");
  EXPECT_EQ(c.screen.column, 13);
}

TEST_F(TypedLine, NamedKeysAndControlCodesAreNotTyped) {
  locate(c.screen, 3, 1);
  for (Key k : {testing::named(NamedKey::up), testing::fn(2), Key::alt('w'), testing::named(NamedKey::tab, KeyModifier::shift)})
    kit->keys->pushKey(k);
  // The literal is split because \x7fa would be read as one hex escape.
  kit->keys->pushKeys("\x01\t\x7f" "a\r");
  EXPECT_EQ(readTypedLine(c), "a");
  EXPECT_EQ(row(3, 1, 3), "a  ");
}

// What was typed, in its code page 437 cell; a character the code page lacks (the
// euro sign) is not taken.
TEST_F(TypedLine, ACharacterTypedIsItsCodePage437Cell) {
  locate(c.screen, 3, 1);
  for (char32_t ch : {U'\u00e1', U'\u20ac', U'\u00f1', U'\u00c9', U'\u00d6'}) kit->keys->pushKey(testing::chr(ch));
  kit->keys->pushKeys("\r");
  EXPECT_EQ(readTypedLine(c), "\xa0\xa4\x90\x99");
  EXPECT_EQ(row(3, 1, 5), "\xa0\xa4\x90\x99 ");
}

// As text the editor also takes what code page 437 lacks but a terminal draws in one
// column (Cyrillic, the euro sign), and shows it as itself; wide and combining
// characters and controls stay out.
TEST_F(TypedLine, TypedTextIsUtf8AndKeepsTheCharactersCodePage437Lacks) {
  locate(c.screen, 3, 1);
  // The final Backspace removes the whole a acute, two bytes in UTF-8, and leaves the euro sign
  // before it intact.
  type(U"\u0416\u4e2d\u0443\u0301\u043a\u0085\u20ac\u00e1\b\r");
  EXPECT_EQ(readTypedText(c), "Жук€");
  EXPECT_EQ(rowText(c.screen, 0, 3).substr(0, 10), "Жук€ ");
  EXPECT_EQ(row(3, 1, 5), "\xfe\xfe\xfe\xfe ");
}

TEST_F(TypedLine, TypedTextRefusesACommaAndEditsAsTheLineDoes) {
  locate(c.screen, 12, 29);
  type(U"\u00e9,x\r\"\u00e9,\u0416\"\r");
  EXPECT_EQ(readTypedText(c, "> "), "é,Ж");
  EXPECT_EQ(row(13, 1, 16), "Redo from start ");
}

TEST_F(TypedLine, ACommaOutsideQuotesIsRefusedOnTheNextRowAndAskedAgainInPlace) {
  locate(c.screen, 12, 29);
  kit->keys->pushKeys("Smith, J\rJones\r");
  EXPECT_EQ(readTypedLine(c, "> "), "Jones");
  // The refused answer was three characters longer than Jones, so the blanks show that its tail
  // was erased.
  EXPECT_EQ(row(12, 29, 12), "> Jones     ");
  EXPECT_EQ(row(13, 1, 16), "Redo from start ");
}

struct CommaCase {
  const char* name;
  const char* typed;
  bool refused;
  // Null means the answer equals the typed text.
  const char* taken = nullptr;  // the answer when it differs from what was typed
};

class TypedLineCommas : public TypedLine, public ::testing::WithParamInterface<CommaCase> {};

TEST_P(TypedLineCommas, OnlyACommaOutsideDoubleQuotesIsRefused) {
  locate(c.screen, 10, 1);
  // The second line, ok, is read only if the first is refused, so getting ok back proves the
  // refusal.
  kit->keys->pushKeys(std::string(GetParam().typed) + "\rok\r");
  std::string answer = readTypedLine(c);
  const char* taken = GetParam().taken ? GetParam().taken : GetParam().typed;
  EXPECT_EQ(answer, GetParam().refused ? "ok" : taken);
  EXPECT_EQ(row(11, 1, 15) == "Redo from start", GetParam().refused);
}

// Quotes are dropped when they enclose the whole answer, but kept amid other words or when left
// unclosed.
INSTANTIATE_TEST_SUITE_P(Cases, TypedLineCommas,
                         ::testing::Values(CommaCase{"BetweenWords", "a,b", true},
                                           CommaCase{"Alone", ",", true},
                                           CommaCase{"InQuotesLosesThem", "\"a,b\"", false, "a,b"},
                                           CommaCase{"InQuotesAmidWords", "x \"a,b\" y", false},
                                           CommaCase{"AfterTheQuotes", "\"a\",b", true},
                                           CommaCase{"AfterAnUnclosedQuote", "\"a,b", false},
                                           CommaCase{"NoneButOtherPunctuation", "a;b.c", false}),
                         testing::ByName());

TEST_F(TypedLine, OnRow24TheFieldEndsAtColumn80AndAFullFieldBeeps) {
  locate(c.screen, 24, 75);
  // Columns 75 to 80 hold six characters, so g and h each beep; Backspace then removes f and 9
  // takes its place.
  kit->keys->pushKeys("abcdefgh\b9\r");
  EXPECT_EQ(readTypedLine(c), "abcde9");
  EXPECT_EQ(row(24, 75, 6), "abcde9");
  EXPECT_EQ(kit->sound->beeps, 2);
  EXPECT_EQ(row(25), std::string(80, ' '));
}

TEST_F(TypedLine, ALongLineWrapsDownTheTextAreaAndStopsAt255Characters) {
  locate(c.screen, 12, 1);
  // 255 characters fill rows 12 to 14 (240) and 15 cells of row 15; the other 45 keys beep.
  kit->keys->pushKeys(std::string(300, 'x') + "\r");
  EXPECT_EQ(readTypedLine(c), std::string(255, 'x'));
  EXPECT_EQ(row(14), std::string(80, 'x'));
  EXPECT_EQ(row(15, 1, 16), std::string(15, 'x') + " ");
  EXPECT_EQ(kit->sound->beeps, 45);
}

}  // namespace
}  // namespace ms
