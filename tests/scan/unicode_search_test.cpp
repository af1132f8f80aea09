// Whole words and case by Unicode in every encoding but code page 437, which keeps
// the letters A to Z. One table of cases, run in each encoding that can write it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <optional>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/cp437.h"
#include "platform/unicode_text.h"
#include "platform/utf8.h"
#include "scan/cell_alphabet.h"
#include "scan/name_search.h"
#include "scan/reader.h"
#include "scan/text_decoding.h"
#include "scan/unicode_words.h"
#include "scan/utf8_block_bits.h"
#include "scan_fixture.h"

namespace ms {
namespace {

struct Encoding {
  const char* name;
  std::shared_ptr<const CellAlphabet> alphabet;
};

std::vector<Encoding> encodings() {
  std::vector<Encoding> out{{"utf-8", alphabetFor(TextEncoding::utf8, nullptr)},
                            {"latin-1", alphabetFor(TextEncoding::latin1, nullptr)}};
  for (const char* page : {"cp850", "cp852", "cp866", "koi8-r", "windows-1251", "iso-8859-2", "iso-8859-7"}) {
    const auto table = codePageNamed(page);
    EXPECT_TRUE(table) << page;
    if (table) out.push_back({page, alphabetFor(TextEncoding::codePage, table.get())});
  }
  return out;
}

// A line of UTF-8 text as a capture in `e` holds it; nothing when `e` cannot write it.
std::optional<std::string> lineIn(const std::string& text, const CellAlphabet& a, std::u32string& originals) {
  originals.clear();
  if (a.encoding == TextEncoding::utf8) {
    std::string line = text;
    decodeLine(line, TextEncoding::utf8, &originals);
    return line;
  }
  return cellsOfCharacters(utf8Characters(text), a);
}

// The hits of the name `word` (UTF-8, as the configuration gives it) in one line of
// cells of `alphabet`.
HitTable hitsIn(const std::string& word, const std::string& cells, const std::u32string& originals,
                const std::shared_ptr<const CellAlphabet>& alphabet, bool check) {
  auto buffer = std::make_unique<MessageBuffer>();
  buffer->alphabet = alphabet;
  fill(*buffer).lines[1] = cells;
  fill(*buffer).originals[1] = originals;
  buffer->searchLineCount = 1;
  Settings settings;
  settings.upperCaseCheck = check;
  NameList names{word};
  SearchWords words;
  settleSearchWords(names, settings, words);
  Reader reader;
  PassCounters counters;
  testing::QuietHooks hooks;
  searchUnit(words, settings, *buffer, reader, counters, hooks);
  return fill(*buffer).hits;
}

// 0-based columns of the hits of `word` in `text`.
std::optional<std::vector<int>> columns(const std::string& word, const std::string& text, bool check,
                                        const Encoding& e) {
  std::u32string originals;
  const std::optional<std::string> line = lineIn(text, *e.alphabet, originals);
  std::u32string unused;
  if (!line || !lineIn(word, *e.alphabet, unused)) return std::nullopt;
  std::vector<int> out;
  for (const Hit& h : hitsIn(word, *line, originals, e.alphabet, check)) {
    EXPECT_EQ(h.length, int(utf8Characters(word).size())) << word;
    out.push_back(h.column - 1);
  }
  return out;
}

std::string utf8Of(char32_t c) {
  std::string out;
  appendUtf8(out, c);
  return out;
}

struct Case {
  const char* word;
  const char* text;
  std::vector<int> checkOn, checkOff;
};

const Case kCases[] = {
    // An accented letter is a letter: no word ends or begins beside it.
    {"Ren", "Renée Dupont", {}, {}},
    {"Renée", "Renée Dupont", {0}, {0}},
    {"Gr", "Größe", {}, {}},
    {"ME", "éME et ME", {7}, {7}},
    {"Straße", "Straßenbahn Straße", {12}, {12}},
    // Case by Unicode's simple mapping: both ways, and the check on the first letter.
    {"CAFÉ", "Un Café noir", {3}, {3}},
    {"café", "un café, Un CAFÉ", {12}, {3, 12}},
    {"ÅNGSTRÖM", "Ångström und ångström", {0}, {0, 13}},
    {"größe", "Größe und GRÖßE", {0, 10}, {0, 10}},
    {"москва", "Москва, МОСКВА и москва", {0, 8}, {0, 8, 17}},
    {"Москва", "в Москве", {}, {}},
    {"řeka", "řeka Řeka ŘEKA", {5, 10}, {0, 5, 10}},
    {"ΩMEGA", "ωmega Ωmega", {6}, {0, 6}},
    // A title-case letter passes the check; a digit or sign begins a word of its own.
    {"ǆemal", "ǅemal", {0}, {0}},
    {"№5", "Ж№5 и №5", {6}, {6}},
    {"—X", "a —x —X", {2, 5}, {2, 5}},
};

TEST(UnicodeSearch, LettersAndCaseAreUnicodesInEveryEncoding) {
  for (const Encoding& e : encodings()) {
    int ran = 0;
    for (const Case& c : kCases) {
      for (const bool check : {true, false}) {
        const auto got = columns(c.word, c.text, check, e);
        if (!got) continue;
        ++ran;
        EXPECT_EQ(*got, check ? c.checkOn : c.checkOff) << e.name << ": " << c.word << " in " << c.text
                                                          << (check ? " (check on)" : " (check off)");
      }
    }
    EXPECT_GT(ran, 0) << e.name;
  }
}

// The pages beyond the usual ones: Hebrew (also in the DOS page), Arabic, Thai, and
// the two whose converter holds a letter back for a mark that may follow.
const char* const kMorePages[] = {"iso-8859-8", "cp1255", "cp862", "iso-8859-6", "tis-620", "cp1258"};

// Hits as (0-based column, length in cells): a word found in another canonical form
// than its own takes the cells of that form.
std::optional<std::vector<std::pair<int, int>>> cellHits(const std::string& word, const std::string& text, bool check,
                                                         const Encoding& e) {
  std::u32string originals, unused;
  const std::optional<std::string> line = lineIn(text, *e.alphabet, originals);
  if (!line || !lineIn(word, *e.alphabet, unused)) return std::nullopt;
  std::vector<std::pair<int, int>> out;
  for (const Hit& h : hitsIn(word, *line, originals, e.alphabet, check)) out.push_back({h.column - 1, h.length});
  return out;
}

struct ScriptCase {
  const char* word;
  const char* text;
  std::vector<std::pair<int, int>> checkOn, checkOff;
};

const ScriptCase kScriptCases[] = {
    // A letter of a script without case is no lower-case letter: the check passes it.
    {"שלום", "From: שלום כהן", {{6, 4}}, {{6, 4}}},
    {"כהן", "שלוםכהן כהן", {{8, 3}}, {{8, 3}}},
    {"王", "To: 王 王様", {{4, 1}}, {{4, 1}}},
    {"محمد", "من محمد", {{3, 4}}, {{3, 4}}},
    {"สมชาย", "คุณ สมชาย", {{4, 5}}, {{4, 5}}},
    {"ève", "ève Ève", {{4, 3}}, {{0, 3}, {4, 3}}},
    // A combining mark belongs to the letter before it; a name is found in the text's
    // composed and decomposed forms alike, over the cells the text takes.
    {"Rene", "Rene\u0301 Rene", {{6, 4}}, {{6, 4}}},
    {"René", "Rene\u0301 René", {{0, 5}, {6, 4}}, {{0, 5}, {6, 4}}},
    {"Rene\u0301", "René", {{0, 4}}, {{0, 4}}},
    {"ME", "e\u0301ME et ME", {{8, 2}}, {{8, 2}}},
    {"שָׁלוֹם", "שָׁלוֹם", {{0, 7}}, {{0, 7}}},
    {"של", "שָׁלוֹם של", {{8, 2}}, {{8, 2}}},
    // ß and ẞ one letter, and the signs that are letters in disguise; no full folding.
    {"Weiß", "WEIẞ weiß Weiß", {{0, 4}, {10, 4}}, {{0, 4}, {5, 4}, {10, 4}}},
    {"WEIẞ", "Weiß", {{0, 4}}, {{0, 4}}},
    {"Straße", "STRASSE", {}, {}},
    {"Kraft", "\u212Araft", {{0, 5}}, {{0, 5}}},
    {"Ωmega", "\u2126mega", {{0, 5}}, {{0, 5}}},
    // Turkish dotted and dotless letters as the simple mapping has them: ı is a lower-
    // case I, and İ a letter of its own.
    {"ILIK", "ılık", {}, {{0, 4}}},
    {"ISTANBUL", "İstanbul", {}, {}},
    {"istanbul", "İSTANBUL", {}, {}},
};

TEST(UnicodeSearch, CaselessScriptsMarksAndSharpSInEveryEncoding) {
  std::vector<Encoding> all = encodings();
  // The cases run in each encoding that writes them.
  for (const char* page : kMorePages) {
    const auto table = codePageNamed(page);
    ASSERT_TRUE(table) << page;
    all.push_back({page, alphabetFor(TextEncoding::codePage, table.get())});
  }
  for (const Encoding& e : all) {
    int ran = 0;
    for (const ScriptCase& c : kScriptCases)
      for (const bool check : {true, false}) {
        const auto got = cellHits(c.word, c.text, check, e);
        if (!got) continue;
        ++ran;
        EXPECT_EQ(*got, check ? c.checkOn : c.checkOff) << e.name << ": " << c.word << " in " << c.text
                                                          << (check ? " (check on)" : " (check off)");
      }
    // The pages of Cyrillic and Greek write none of these texts.
    const bool writesSome = e.alphabet->encoding == TextEncoding::utf8 ||
                            std::ranges::find(kMorePages, std::string_view(e.name)) != std::end(kMorePages);
    if (writesSome) {
      EXPECT_GT(ran, 0) << e.name;
    }
  }
}

TEST(UnicodeSearch, EveryPageTheConverterKnowsOneByteACharacterIsTaken) {
  // However many bytes a page leaves unassigned: such a byte is a cell of no
  // character and no letter. A converter that holds a letter back still gives it.
  struct Page {
    const char* name;
    uint8_t byte;
    char32_t character;  // 0: the page assigns the byte nothing
  };
  const Page pages[] = {
      {"iso-8859-8", 0xE0, U'א'}, {"iso-8859-8", 0xC0, 0},      {"iso-8859-6", 0xC7, U'ا'},
      {"iso-8859-6", 0xB0, 0},    {"tis-620", 0xA1, U'ก'},      {"tis-620", 0xFF, 0},
      {"cp1255", 0xE0, U'א'},     {"cp1255", 0xC8, U'\u05B8'}, {"cp1258", 0xE0, U'à'},
      {"cp1258", 0xEC, U'\u0301'}, {"cp862", 0x80, U'א'},       {"cp862", 0x9A, U'ת'},
  };
  for (const Page& p : pages) {
    const auto table = codePageNamed(p.name);
    ASSERT_TRUE(table) << p.name;
    EXPECT_EQ(table->characters[p.byte], p.character) << p.name << std::hex << " byte " << int(p.byte);
    const auto alphabet = alphabetFor(TextEncoding::codePage, table.get());
    if (p.character == 0) {
      EXPECT_EQ(alphabet->classes[p.byte] & kLetterCell, 0) << p.name;
    }
  }
  // Sets of more than one byte a character are no pages.
  for (const char* multiByte : {"utf-8", "utf-7", "utf-16", "shift_jis", "gbk", "gb18030", "euc-kr", "johab", "big5",
                                "big5-hkscs", "euc-tw", "euc-jp", "cp932", "iso-2022-jp"})
    EXPECT_FALSE(codePageNamed(multiByte)) << multiByte;
}

TEST(UnicodeSearch, CodePage437KeepsTheLettersAToZ) {
  // The same texts in code page 437: an accented letter is no letter, and only a to z
  // change case.
  const Encoding cp437{"cp437", cp437Alphabet()};
  EXPECT_EQ(columns("Ren", "Renée Dupont", true, cp437), std::vector<int>{0});
  EXPECT_EQ(columns("CAFÉ", "Un Café noir", true, cp437), std::vector<int>{});
  EXPECT_EQ(columns("Café", "Un Café noir", true, cp437), std::vector<int>{3});
  EXPECT_EQ(columns("ME", "éME", true, cp437), std::vector<int>{1});
  EXPECT_EQ(columns("Жук", "Жук", true, cp437), std::nullopt);  // no such letters there
}

TEST(UnicodeSearch, ALineOfAsciiAloneFindsWhatTheCharactersWould) {
  // Such a line takes the byte matcher; words with other letters stay out of it, and
  // the cells that stand for another character in UTF-8 (a ☺ decoded as code 1) keep
  // the line from it.
  const Encoding utf8{"utf-8", alphabetFor(TextEncoding::utf8, nullptr)};
  EXPECT_EQ(columns("Smith", "Mr Smith and SMITHS", true, utf8), std::vector<int>{3});
  EXPECT_EQ(columns("Café", "Cafe", true, utf8), std::vector<int>{});
  EXPECT_EQ(columns("☺A", "x ☺A ☺a", true, utf8), (std::vector<int>{2, 5}));
  EXPECT_EQ(columns("A", "x ☺A", true, utf8), std::vector<int>{3});
  // A word beyond ASCII that upper-cases into ASCII alone (the Kelvin sign, as K) is
  // found on a line of ASCII as on any other.
  EXPECT_EQ(columns("\u212A", "a K k", false, utf8), (std::vector<int>{2, 4}));
  EXPECT_EQ(columns("\u212A", "a K k é", false, utf8), (std::vector<int>{2, 4}));
}

TEST(UnicodeSearch, ANameFromAUtf8ConfigurationFindsItsTextInAnotherCodePage) {
  const auto cp866 = codePageNamed("cp866");
  ASSERT_TRUE(cp866);
  const Encoding russian{"cp866", alphabetFor(TextEncoding::codePage, cp866.get())};
  // "Москва" typed in UTF-8; the capture's bytes are code page 866's: Москва МОСКВА.
  const std::string line = "\x8C\xAE\xE1\xAA\xA2\xA0 \x8C\x8E\x91\x8A\x82\x80";
  EXPECT_EQ(hitsIn("Москва", line, {}, russian.alphabet, true), (HitTable{{1, 1, 6}, {1, 8, 6}}));
}

// The rule itself, character by character: every place where a word's upper case,
// in its composed or its decomposed form, meets the text's, with neither a letter nor
// a combining mark on either side and, with the check, no lower-case letter first.
// A hit names the list's word.
std::vector<LineHit> plainRule(const std::vector<std::u32string>& words, const std::u32string& text, bool check) {
  auto glued = [](char32_t c) { return isUnicodeLetter(c) || isCombiningMark(c); };
  std::vector<LineHit> hits;
  for (size_t p = 0; p < text.size(); ++p)
    for (size_t k = 0; k < words.size(); ++k) {
      for (const std::u32string& form : {words[k], canonicalForm(words[k], true), canonicalForm(words[k], false)}) {
        if (form.empty() || p + form.size() > text.size()) continue;
        bool same = true;
        for (size_t i = 0; i < form.size() && same; ++i) same = searchUpper(text[p + i]) == searchUpper(form[i]);
        if (!same) continue;
        if (p > 0 && glued(text[p - 1])) continue;
        if (p + form.size() < text.size() && glued(text[p + form.size()])) continue;
        if (check && isLowerCaseLetter(text[p])) continue;
        hits.push_back({uint32_t(p), uint32_t(k)});
        break;
      }
    }
  return hits;
}

// At each width the machine has (the search of a page's cells and of UTF-8's bytes).
template <class Test>
void atEachUtf8Width(Test test) {
  const Utf8Width widest = widestUtf8Width();
  for (const Utf8Width width : {Utf8Width::scalar, Utf8Width::bytes16, Utf8Width::bytes32, Utf8Width::bytes64}) {
    if (width > widest) continue;
    SCOPED_TRACE(int(width));
    setUtf8Width(width);
    test();
  }
  setUtf8Width(widest);
}

void matcherAgreesWithThePlainRule() {
  // Few characters, so that words meet, overlap and touch often, in lines longer than
  // the 64 cells taken at a time; each encoding's own. Ё and ё lie outside the
  // page's run of Cyrillic; letters without case, combining marks, ß and ẞ, and in
  // UTF-8 the composed and decomposed forms of one letter.
  std::u32string chars;
  std::mt19937 rng(11);
  auto text = [&](size_t n) {
    std::u32string t;
    for (size_t i = 0; i < n; ++i) t += chars[rng() % chars.size()];
    return t;
  };
  const auto cp866 = codePageNamed("cp866");
  const auto tis620 = codePageNamed("tis-620");
  const auto cp1258 = codePageNamed("cp1258");
  ASSERT_TRUE(cp866 && tis620 && cp1258);
  const std::pair<Encoding, std::u32string> all[] = {
      {{"utf-8", alphabetFor(TextEncoding::utf8, nullptr)}, U"abAB -.ÄäЖжЁё—1☺אב王\u0301\u0308ßẞ"},
      {{"cp866", alphabetFor(TextEncoding::codePage, cp866.get())}, U"abAB -.ЎўЖжЁё■1№"},
      {{"tis-620", alphabetFor(TextEncoding::codePage, tis620.get())}, U"aA -กข\u0E31\u0E48"},
      {{"cp1258", alphabetFor(TextEncoding::codePage, cp1258.get())}, U"aAeE -ÂâĂă\u0301\u0300ß"}};
  for (const auto& [e, own] : all) {
    chars = own;
    int lines = 0;
    for (int round = 0; round < 200; ++round) {
      std::vector<std::string> names;
      std::vector<std::u32string> written;
      for (int k = 0, n = 1 + int(rng() % 5); k < n; ++k) {
        const std::u32string w = text(1 + rng() % 6);
        std::string utf8;
        for (const char32_t c : w) utf8 += utf8Of(c);
        names.push_back(utf8);
        written.push_back(w);
      }
      const UnicodeWords compiled = compileUnicodeWords(names);
      for (int l = 0; l < 8; ++l) {
        // Now and then one longer than the 16 steps of 64 cells the bits are found for at once.
        const std::u32string line = text(round % 40 == 0 && l == 0 ? 1200 : rng() % 200);
        std::string bytes;
        for (const char32_t c : line) bytes += utf8Of(c);
        std::u32string originals;
        const std::optional<std::string> cells = lineIn(bytes, *e.alphabet, originals);
        ASSERT_TRUE(cells) << e.name;
        ++lines;
        for (const bool check : {true, false}) {
          std::vector<LineHit> got;
          findUnicodeWordsInLine(compiled, *cells, originals, *e.alphabet, check, got);
          for (LineHit& h : got) h.word = compiled.listIndex[h.word];
          ASSERT_EQ(got, plainRule(written, line, check)) << e.name << " round " << round;
        }
      }
    }
    EXPECT_EQ(lines, 1600) << e.name;
  }
}

TEST(UnicodeSearch, MatcherAgreesWithThePlainRule) { atEachUtf8Width(matcherAgreesWithThePlainRule); }

// UTF-8 searched in its bytes finds what its decoded lines find, at the same
// characters, with the check on and off; returns how many hits there were.
size_t expectBytesFindWhatLinesFind(const UnicodeWords& compiled, const std::string& bytes) {
  const auto utf8 = alphabetFor(TextEncoding::utf8, nullptr);
  size_t found = 0;
  for (const bool check : {true, false}) {
    // Line by line, decoded; the columns in characters from the first line's start.
    std::vector<LineHit> expected;
    size_t lineStart = 0, charsBefore = 0;
    while (lineStart <= bytes.size()) {
      const size_t end = std::min(bytes.find('\n', lineStart), bytes.size());
      std::string line = bytes.substr(lineStart, end - lineStart);
      const size_t lineChars = utf8Characters(line).size();
      std::u32string originals;
      decodeLine(line, TextEncoding::utf8, &originals);
      std::vector<LineHit> hits;
      findUnicodeWordsInLine(compiled, line, originals, *utf8, check, hits);
      for (LineHit h : hits) expected.push_back({uint32_t(charsBefore + h.column), compiled.listIndex[h.word]});
      charsBefore += lineChars + 1;
      lineStart = end + 1;
    }
    std::vector<LineHit> got;
    EXPECT_TRUE(validUtf8Text(bytes));
    EXPECT_EQ(utf8_blocks::characterCount(bytes.data(), bytes.size()), utf8Characters(bytes).size());
    EXPECT_TRUE(findUnicodeWordsInUtf8(compiled, bytes, check, got));
    for (LineHit& h : got) {
      h.column = uint32_t(utf8Characters(bytes.substr(0, h.column)).size());
      h.word = compiled.listIndex[h.word];
    }
    EXPECT_EQ(got, expected) << (check ? "check on: " : "check off: ") << ::testing::PrintToString(bytes);
    found += got.size();
  }
  return found;
}

// UTF-8 searched in its bytes finds what its decoded lines find, at the same
// characters: sequences of one to four bytes around the sixteen taken at a time,
// signs beyond ASCII that end a word, marks that glue, the Kelvin and Ohm signs, line
// ends and TABs between lines, the dotless i and the long s that upper-case into
// ASCII; the words in ASCII and beyond it.
// At each width the machine has.
void searchUtf8InItsBytes() {
  const std::u32string chars = U"abkisAB -.\t\r\nÄäéЖжЁё«»—1☺אב王😀\u0301\u0308ßẞ\u212A\u2126ΩωKıſ";
  std::mt19937 rng(31);
  auto text = [&](size_t n) {
    std::u32string t;
    for (size_t i = 0; i < n; ++i) t += chars[rng() % chars.size()];
    return t;
  };
  auto bytesOf = [](std::u32string_view t) {
    std::string out;
    for (const char32_t c : t) out += utf8Of(c);
    return out;
  };
  size_t hits = 0;
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> names;
    for (int k = 0, n = 1 + int(rng() % 5); k < n; ++k) {
      std::u32string w = text(1 + rng() % 5);
      std::erase_if(w, [](char32_t c) { return c == '\r' || c == '\n' || c == '\t'; });
      names.push_back(bytesOf(w));
    }
    const UnicodeWords compiled = compileUnicodeWords(names);
    // Now and then one of more than the 16 steps the bits are found for at a time.
    const std::string bytes = bytesOf(text(round % 50 == 0 ? 1500 : rng() % 300));
    ASSERT_TRUE(validUtf8Text(bytes));
    hits += expectBytesFindWhatLinesFind(compiled, bytes);
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(hits, 150u);
  // What the bytes are not taken for: controls, DEL, stray, cut and overlong sequences,
  // surrogates, and a sequence of two or three cut by the end of a 64-byte step.
  const UnicodeWords words = compileUnicodeWords({"\xD0\x96", "ab"});
  for (const size_t size : {64, 128})
    for (const std::string end : {"\xD0", "\xE2", "\xE2\x80"}) {
      const std::string cut = std::string(size - end.size(), 'a') + end;
      std::vector<LineHit> hits;
      EXPECT_FALSE(validUtf8Text(cut)) << size;
      EXPECT_FALSE(findUnicodeWordsInUtf8(words, cut, false, hits)) << size;
    }
  for (const std::string& odd : std::vector<std::string>{"\x01", "\x1b", "\x7f", "\x80", "\xc3", "\xe2\x80", "\xe1\x80", "\xc0\xaf",
                                "\xe0\x80\xaf", "\xed\xa0\x80", "\xe2\x80\x80\x80", "\xc1\xbf", "\xf5\x80\x80\x80", "\xf4\x90\x80\x80",
                                "\xff", std::string(1, '\0')})
    for (const size_t at : {0, 5, 15, 16, 31, 40, 63, 64, 65, 100, 127, 128, 150}) {
      std::u32string text;
      for (int k = 0; k < 4; ++k) text += U"Жж ab éé Жжжж ёё abc ЖЖЖЖЖЖ ab";
      std::string bytes = bytesOf(text + U"王");
      bytes.insert(std::min(at, bytes.size()), odd);
      EXPECT_FALSE(validUtf8Text(bytes)) << ::testing::PrintToString(bytes);
      std::vector<LineHit> hits;
      EXPECT_FALSE(findUnicodeWordsInUtf8(words, bytes, true, hits)) << ::testing::PrintToString(bytes);
    }
}

TEST(UnicodeSearch, Utf8InItsBytesFindsWhatItsDecodedLinesFind) { atEachUtf8Width(searchUtf8InItsBytes); }

// The characters of UTF-8 are counted by vector up to the text's last byte, at every
// length and every place around a vector's edge.
TEST(UnicodeSearch, CharactersAreCountedToTheLastByteAtEachWidth) {
  std::string bytes;
  std::mt19937 rng(7);
  const char32_t chars[] = {U'a', U' ', U'ж', U'王', U'😀', U'é'};
  while (bytes.size() < 400) bytes += utf8Of(chars[rng() % std::size(chars)]);
  atEachUtf8Width([&] {
    for (size_t from = 0; from < 70; ++from)
      for (size_t size = 0; from + size <= bytes.size(); ++size) {
        size_t expected = 0;
        for (size_t i = from; i < from + size; ++i) expected += (uint8_t(bytes[i]) & 0xC0) != 0x80;
        ASSERT_EQ(utf8_blocks::characterCount(bytes.data() + from, size), expected) << from << " " << size;
      }
  });
}

// The words of ASCII alone are found by the byte matcher, which takes a byte beyond
// ASCII for no letter; the others begin with one to three characters of ASCII, more
// than eight, or none. Each text at every place around a 64-byte step, beside letters,
// marks and signs beyond ASCII (and one sign after a letter of two or three bytes),
// and in the dotless i and the long s.
TEST(UnicodeSearch, Utf8WordsOfAsciiAndBeyondItAtEveryPlaceOfAStep) {
  std::vector<std::string> names = {"Marla", "Björn", "Jürgen", "Renée", "Иван", "Iris", "Sam"};
  const UnicodeWords fewAsciiFirst = compileUnicodeWords(names);
  names.push_back("Thaddeus Islingtøn");
  const UnicodeWords manyAsciiFirst = compileUnicodeWords(names);
  const std::vector<std::string> texts = {"Marla", "Björn",   "BJÖRN", "Jürgen", "Ju\u0308rgen", "Renée",
                                          "Thaddeus Islingtøn", "Иван", "ıris",  "ſam",    "Iris"};
  const std::pair<std::string, std::string> sides[] = {{" ", " "}, {"é", " "}, {" ", "é"}, {"«", "»"},
                                                       {" ", "\u0301"}, {"ж", ""}, {"", "—"}, {"ж.", " "},
                                                       {"王 ", " "}, {"王", " "}};
  atEachUtf8Width([&] {
    size_t hits = 0;
    for (const std::string& text : texts)
      for (const auto& [before, after] : sides)
        for (size_t at = 0; at < 72; at = at == 3 ? 50 : at + 1) {
          for (const UnicodeWords* compiled : {&fewAsciiFirst, &manyAsciiFirst})
            hits += expectBytesFindWhatLinesFind(*compiled, std::string(at, ' ') + before + text + after + " ...");
          if (::testing::Test::HasFailure()) return;
        }
    EXPECT_GT(hits, 1500u);
  });
}

// A long line is searched a piece at a time, with a poll between two, and finds what
// the line searched whole finds: hits across the pieces' edges, and characters code
// page 437 lacks (which take originals) on either side of them.
TEST(UnicodeSearch, ALongLineIsSearchedInPiecesAsItIsWhole) {
  const std::vector<std::string> names = {"M\xC3\xBCLLER", "\xD0\x96\xD0\x98\xD0\x9B", "TOBIAS", "\xE6\xBC\xA2 X"};
  const char* const tokens[] = {"M\xC3\xBCller", "m\xC3\xBCller", "M\xC3\xBClleri", "\xD0\x96\xD0\xB8\xD0\xBB",
                                "\xE6\xBC\xA2 x", "\xE6\xBC\xA2", "Tobias", "tobias", " ", " ", ", ", "\xE2\x82\xAC"};
  std::mt19937 random(3);
  std::string text;
  for (size_t characters = 0; characters < 3 * kLinePiece + 100;) {
    const std::string_view token = tokens[random() % std::size(tokens)];
    text += token;
    characters += utf8Characters(token).size();
  }
  std::u32string originals;
  std::string cells = text;
  decodeLine(cells, TextEncoding::utf8, &originals);
  ASSERT_GT(cells.size(), 3 * kLinePiece);
  // At each edge a hit beginning a character or two before it.
  for (size_t edge = 1; edge <= 3; ++edge) cells.replace(edge * kLinePiece - edge, 8, " TOBIAS ");
  const auto alphabet = alphabetFor(TextEncoding::utf8, nullptr);
  const UnicodeWords compiled = compileUnicodeWords(names);
  for (const bool check : {true, false}) {
    std::vector<LineHit> whole;
    findUnicodeWordsInLine(compiled, cells, originals, *alphabet, check, whole);
    ASSERT_GT(whole.size(), 10000u);
    auto buffer = std::make_unique<MessageBuffer>();
    Slot& slot = fill(*buffer);
    slot.lines[1] = cells;
    slot.originals[1] = originals;
    int polls = 0;
    const size_t found = findUnicodeWordsInLines(compiled, slot, 1, 1, *alphabet, check, [&] { return ++polls > 9; });
    EXPECT_EQ(polls, 3);
    ASSERT_EQ(found, whole.size());
    for (size_t k = 0; k < whole.size(); ++k) {
      ASSERT_EQ(slot.hits[k].column, int(whole[k].column) + 1) << k;
      ASSERT_EQ(slot.hits[k].length, int(compiled.words[whole[k].word].size())) << k;
    }
  }
}

// The plane's table is filled only as far as a pass asks it: code page 437 with names
// in ASCII fills no more than the ASCII block, however many characters of the page's
// upper half it classifies, and a name beyond ASCII the blocks of its characters; UTF-8
// beyond ASCII fills it whole. Each case runs in a
// process of its own, whose table no test before it has filled.
TEST(UnicodeSearchDeathTest, ThePlanesTableIsFilledOnlyAsFarAsAPassAsksIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    TextEncoding encoding;
    NameList names;
    std::string text;
    size_t blocks;  // filled at most
  };
  const Case cases[] = {
      {TextEncoding::cp437, {"Marla Quince", "Tobias"}, "Hello Marla Quince \x8E\x99\xC9\xE1 Tobias", 1},
      // The blocks of ü and of the mark its decomposed form holds.
      {TextEncoding::cp437, {"J\xC3\xBCrgen", "Tobias"}, "J\x81rgen and Tobias", 2},
      {TextEncoding::utf8, {"J\xC3\xBCrgen", "Tobias"}, "J\xC3\xBCrgen and Tobias", 256},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          testing::PassSetup setup;
          setup.settings.textEncoding = c.encoding;
          setup.names = c.names;
          const testing::PassResult r = testing::runPass(testing::crlf({"Msg #1", c.text, " * Origin: here"}), setup);
          const size_t filled = filledPlaneBlocks();
          std::fprintf(stderr, "found %lld, blocks filled %zu", (long long)r.counters.namesFound, filled);
          std::_Exit(r.counters.namesFound == 2 && filled <= c.blocks && (c.blocks < 256 || filled == 256) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << c.text;
  }
}

}  // namespace
}  // namespace ms
