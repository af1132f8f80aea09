#include "scan/name_search.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/utf8.h"
#include "scan/cell_alphabet.h"
#include "scan/reader.h"
#include "scan/text_decoding.h"
#include "scan/unicode_words.h"
#include "scan/word_matcher.h"
#include "platform/cp437.h"
#include "scan_fixture.h"
#include "support/child_process.h"

namespace ms {
namespace {

using Hits = std::vector<Hit>;

// The hits of one unit of a code page 437 capture made of `lines`, searched for
// `names` (written as in a code page 437 configuration file, and taken as it reads it).
Hits search(std::vector<std::string> names, const std::vector<std::string>& lines, bool upperCaseCheck = true,
            PassCounters* countersOut = nullptr) {
  Settings settings;
  settings.upperCaseCheck = upperCaseCheck;
  for (std::string& name : names) name = cp437TextAsUtf8(name);
  SearchWords words;
  settleSearchWords(names, settings, words);
  auto buffer = std::make_unique<MessageBuffer>();
  for (size_t i = 0; i < lines.size(); ++i) fill(*buffer).lines[i + 1] = lines[i];
  buffer->searchLineCount = int(lines.size());
  Reader reader;
  PassCounters counters;
  testing::QuietHooks hooks;
  EXPECT_EQ(searchUnit(words, settings, *buffer, reader, counters, hooks), PassRequest::stay);
  EXPECT_EQ(reader.unitHitCount, int64_t(fill(*buffer).hits.size()));
  EXPECT_EQ(counters.namesFound, reader.unitHitCount);
  if (countersOut) *countersOut = counters;
  return fill(*buffer).hits;
}

// A line of several pieces is searched a piece at a time with a poll between two,
// and finds what the line searched whole finds, hits across the pieces' edges
// included; a key that gives the unit up between two pieces ends the search there.
TEST(NameSearch, ALongLineIsSearchedInPiecesWithAPollBetweenTwo) {
  const std::vector<std::string> names = {"SMITH", "MARLA QUINCE", "-X-", "A", "O'NEIL"};
  const char* const tokens[] = {"Smith", "smith", "Smithers", "Marla Quince", "-x-", "-X-", "A", "a",
                                "Marla", "O'Neil", "(", ") ", " ", " ", "2"};
  std::mt19937 random(7);
  std::string line;
  while (line.size() < 5 * kLinePiece + 100) line += tokens[random() % std::size(tokens)];
  // At each piece's edge a hit that begins a few characters before it.
  for (size_t edge = 1; edge <= 5; ++edge) {
    const std::string_view token = edge % 2 ? " Marla Quince " : " Smith ";
    line.replace(edge * kLinePiece - edge, token.size(), token);
  }
  for (const bool check : {true, false}) {
    Settings settings;
    settings.upperCaseCheck = check;
    std::vector<std::string> list = names;
    SearchWords words;
    settleSearchWords(list, settings, words);
    std::vector<LineHit> whole;
    findWordsInLine(*words.compiled, line, check, whole);
    Hits expected;
    for (const LineHit& h : whole) expected.push_back({1, int(h.column) + 1, int(names[h.word].size())});
    ASSERT_GT(expected.size(), 100000u);

    for (const int abandonAt : {-1, 3}) {
      auto buffer = std::make_unique<MessageBuffer>();
      fill(*buffer).lines[1] = line;
      buffer->searchLineCount = 1;
      Reader reader;
      PassCounters counters;
      testing::QuietHooks hooks;
      hooks.rereadAfterPolls = abandonAt;
      const PassRequest asked = searchUnit(words, settings, *buffer, reader, counters, hooks);
      const Hits& got = fill(*buffer).hits;
      if (abandonAt < 0) {
        EXPECT_EQ(asked, PassRequest::stay);
        EXPECT_EQ(hooks.polls, 6);  // five between pieces, one after the line
        EXPECT_TRUE(got == expected) << got.size() << " hits, " << expected.size() << " when whole";
      } else {
        EXPECT_EQ(asked, PassRequest::reread);
        EXPECT_EQ(hooks.polls, 3);
        ASSERT_LT(got.size(), expected.size());
        EXPECT_TRUE(std::equal(got.begin(), got.end(), expected.begin()));
        EXPECT_LE(got.back().column, int(3 * kLinePiece));
      }
    }
  }
}

struct WordCase {
  const char* text;
  bool upperCaseCheck;
  int hits;
};

TEST(NameSearch, WholeWordsAndTheUpperCaseCheck) {
  const WordCase cases[] = {
      {"Smith", true, 1},      {"SMITH", true, 1},       {"smith", true, 0},     {"smith", false, 1},
      {"Smithers", true, 0},   {"BlackSmith", true, 0},  {"Smith's", true, 1},   {"(Smith)", true, 1},
      {"Smith2", true, 1},     {"2Smith", true, 1},      {"sMITH", true, 0},     {"sMITH", false, 1},
      {"Smith\x82", true, 1},  {"\x82Smith", true, 1},   {"_Smith_", true, 1},   {"Smit", true, 0},
      {"Smith Smith", true, 2}, {"Mr.Smith,Smith.", true, 2},
  };
  for (const WordCase& c : cases)
    EXPECT_EQ(int(search({"Smith"}, {c.text}, c.upperCaseCheck).size()), c.hits) << c.text << " " << c.upperCaseCheck;
}

TEST(NameSearch, NoHitReachesPastTheEndOfItsLine) {
  // Lines never hold a NUL, so a word holding one (or any byte after the line's last)
  // must not match what lies beyond the line's end. Lines of every length around the
  // 8-byte loads.
  using namespace std::string_literals;
  for (const std::string& word : {"\r\0"s, "Ab\0"s, "Abcdefgh\0"s, "Abcdefghijk\0\0"s}) {
    const std::string stem = word.substr(0, word.find('\0'));
    for (size_t pad = 0; pad < 12; ++pad) {
      const std::string line = std::string(pad, '.') + stem;
      EXPECT_EQ(search({word}, {line}), Hits{}) << pad << " " << stem;
    }
  }
}

TEST(NameSearch, OnlyLettersFoldInsideAName) {
  // Each byte 0x20 above one of the name's non-letters ('@', '[', and the bytes above
  // 0x80 that sit where letters do) is another character, in every place of the name.
  const WordCase cases[] = {
      {"A@[Z\xc1\xda`{B", false, 1}, {"a@[z\xc1\xda`{b", false, 1}, {"a`[z\xc1\xda`{b", false, 0},
      {"a@{z\xc1\xda`{b", false, 0}, {"a@[z\xe1\xda`{b", false, 0}, {"a@[z\xc1\xfa`{b", false, 0},
  };
  for (const WordCase& c : cases) EXPECT_EQ(int(search({"A@[Z\xc1\xda`{B"}, {c.text}, c.upperCaseCheck).size()), c.hits) << c.text;
}

TEST(NameSearch, ColumnsOfEachOccurrence) {
  EXPECT_EQ(search({"jones"}, {"JONES met Jones and JONESY"}), (Hits{{1, 1, 5}, {1, 11, 5}}));
}

TEST(NameSearch, HitsInLineAndColumnOrderWhateverTheWordOrder) {
  // The second word lies left of the first; two words begin in the same column.
  EXPECT_EQ(search({"Quince", "Marla", "Marla Quince"}, {"x", "Marla Quince and Quince"}),
            (Hits{{2, 1, 5}, {2, 1, 12}, {2, 7, 6}, {2, 18, 6}}));
}

TEST(NameSearch, OverlappingAndRepeatedWordsEachCount) {
  // "JOHN SMITH" and "SMITH JOHN" overlap in the text; a name listed twice counts twice.
  EXPECT_EQ(search({"John Smith", "Smith John", "Smith"}, {"John Smith John"}),
            (Hits{{1, 1, 10}, {1, 6, 10}, {1, 6, 5}}));
  EXPECT_EQ(search({"Dell", "Dell"}, {"Dell"}), (Hits{{1, 1, 4}, {1, 1, 4}}));
}

TEST(NameSearch, WordsThatBeginOrEndWithOtherCharacters) {
  // Leading blanks of a name stay; the boundary is judged outside the word.
  EXPECT_EQ(search({" Smith"}, {"Mr Smith", "Mr. Smith", "x  Smith"}), (Hits{{2, 4, 6}, {3, 3, 6}}));
  EXPECT_EQ(search({"O'Brien", "Co."}, {"O'BRIEN of Co., Co.x"}), (Hits{{1, 1, 7}, {1, 12, 3}}));
  EXPECT_EQ(search({"#42"}, {"see #42, not a#42"}), (Hits{{1, 5, 3}}));
}

TEST(NameSearch, LongWordsAndLongLines) {
  const std::string longName = "Vanderbiltington";
  std::string line(200, '.');
  line += "VANDERBILTINGTON VANDERBILTINGTONS vanderbiltington";
  EXPECT_EQ(search({longName}, {line}), (Hits{{1, 201, 16}}));
  EXPECT_EQ(search({longName}, {line}, false).size(), 2u);
}

TEST(NameSearch, EmptyNamesMatchNothingAndEmptyLinesAreSkipped) {
  EXPECT_TRUE(search({""}, {"", "  ", "a b"}).empty());
  EXPECT_EQ(search({"", "Ruth"}, {"", "Ruth"}), (Hits{{2, 1, 4}}));
}

TEST(NameSearch, AUnitWithThousandsOfHitsIsNotCut) {
  std::vector<std::string> lines(238, std::string(20, ' '));
  for (auto& l : lines) {
    l.clear();
    for (int i = 0; i < 20; ++i) l += "Ann ";
  }
  PassCounters counters;
  EXPECT_EQ(search({"Ann"}, lines, true, &counters).size(), 238u * 20u);
  EXPECT_EQ(counters.namesFound, 238 * 20);
}

TEST(NameSearch, SpecialSearchStandsInForNameOneAcrossPasses) {
  NameList names = {"Marla", "Tobias"};
  SearchWords words;
  Settings s;
  s.specialSearch = true;
  s.specialSearchText = "garden club";
  settleSearchWords(names, s, words);
  EXPECT_EQ(words.words, (std::vector<std::string>{"GARDEN CLUB"}));
  s.specialSearchText = "swap";
  settleSearchWords(names, s, words);  // a second pass keeps the first name aside
  EXPECT_EQ(words.words, (std::vector<std::string>{"SWAP"}));
  EXPECT_EQ(words.savedFirstName, "Marla");
  s.specialSearch = false;
  settleSearchWords(names, s, words);
  EXPECT_EQ(words.words, (std::vector<std::string>{"MARLA", "TOBIAS"}));
  EXPECT_FALSE(words.savedFirstName.has_value());
}

TEST(NameSearch, AnEmptyFirstNameSetAsideComesBackEmpty) {
  NameList names = {"", "Tobias"};
  SearchWords words;
  Settings s;
  s.specialSearch = true;
  s.specialSearchText = "x";
  settleSearchWords(names, s, words);
  s.specialSearch = false;
  settleSearchWords(names, s, words);
  EXPECT_EQ(words.words, (std::vector<std::string>{"", "TOBIAS"}));
}

TEST(NameSearch, AnAbandonedSearchStopsAtTheLineOfTheKey) {
  NameList names = {"Ann"};
  Settings settings;
  SearchWords words;
  settleSearchWords(names, settings, words);
  auto buffer = std::make_unique<MessageBuffer>();
  for (int i = 1; i <= 5; ++i) fill(*buffer).lines[i] = "Ann";
  buffer->searchLineCount = 5;
  Reader reader;
  PassCounters counters;
  testing::QuietHooks hooks;
  hooks.rereadAfterPolls = 2;
  EXPECT_EQ(searchUnit(words, settings, *buffer, reader, counters, hooks), PassRequest::reread);
  EXPECT_EQ(counters.namesFound, 2);
}

// The matcher against the rule written out plainly, on random text over a small
// alphabet that makes words meet, overlap and touch often.
std::vector<LineHit> plainRule(const std::vector<std::string>& words, const std::string& line, bool upperCheck) {
  std::string upper = line;
  for (char& c : upper) c = char(foldUpper(uint8_t(c)));
  std::vector<LineHit> hits;
  for (size_t p = 0; p < line.size(); ++p)
    for (size_t k = 0; k < words.size(); ++k) {
      const std::string& w = words[k];
      if (w.empty() || upper.compare(p, w.size(), w) != 0) continue;
      if (p > 0 && isAsciiLetter(uint8_t(upper[p - 1]))) continue;
      if (p + w.size() < line.size() && isAsciiLetter(uint8_t(upper[p + w.size()]))) continue;
      if (upperCheck && line[p] != upper[p]) continue;
      hits.push_back({uint32_t(p), uint32_t(k)});
    }
  return hits;
}

// Text over a small alphabet that makes words meet, overlap and touch often, and a
// few search words of it.
struct RandomText {
  std::mt19937 rng;
  std::string text(size_t n) {
    static const std::string alphabet = "abAB -.'\t\x9a";
    std::string s;
    for (size_t i = 0; i < n; ++i) s += alphabet[rng() % alphabet.size()];
    return s;
  }
  std::vector<std::string> words() {
    std::vector<std::string> words;
    for (int k = 0, n = 1 + int(rng() % 6); k < n; ++k) {
      std::string w = text(1 + rng() % 12);
      for (char& c : w) c = char(foldUpper(uint8_t(c)));
      words.push_back(w);
    }
    return words;
  }
};

TEST(NameSearch, MatcherAgreesWithThePlainRule) {
  RandomText random{std::mt19937(7)};
  for (int round = 0; round < 300; ++round) {
    const std::vector<std::string> words = random.words();
    const CompiledWords compiled = compileWords(words);
    for (int l = 0; l < 10; ++l) {
      const std::string line = random.text(random.rng() % 150);
      for (bool check : {true, false}) {
        std::vector<LineHit> got;
        findWordsInLine(compiled, line, check, got);
        ASSERT_EQ(got, plainRule(words, line, check)) << "round " << round << " line [" << line << "]";
      }
    }
  }
}

// Lines long enough for whole windows of 64 bytes, of every byte value among the
// letters, the same by the widest vectors the machine has and by the two of every
// x86-64: the neighbours of the letters in ASCII ('@', '[', '`', '{') and the high
// bytes whose low seven bits are letters are no letters to either.
TEST(NameSearch, MatcherAgreesWithThePlainRuleAtEveryVectorWidth) {
  RandomText random{std::mt19937(9)};
  const bool wideThere = useWideWindowBits(true);
  for (bool wide : {false, true}) {
    if (wide && !wideThere) continue;
    useWideWindowBits(wide);
    for (int round = 0; round < 200; ++round) {
      std::vector<std::string> words = random.words();
      words.insert(words.end(), {"ZA", "BZ", "A"});  // the last letter, as a word's first and last
      const CompiledWords compiled = compileWords(words);
      std::string line = random.text(64 + random.rng() % 300);
      static const std::string kBorders = "@[`{Zz\xC1\xE1\xDA\xFA\x80\xFF";
      for (char& c : line) {
        const unsigned draw = random.rng() % 8;
        if (draw == 0) c = kBorders[random.rng() % kBorders.size()];
        if (draw == 1) c = char(random.rng() % 256);
      }
      for (bool check : {true, false}) {
        std::vector<LineHit> got;
        findWordsInLine(compiled, line, check, got);
        ASSERT_EQ(got, plainRule(words, line, check)) << "wide " << wide << " round " << round;
      }
    }
  }
  useWideWindowBits(true);
}

// The same with many names besides, of letters the text never holds, that leave the
// matcher without its first letters sieve (and with it, where the machine has it,
// which lets through more then), without the upper case check and with it, at every
// vector width: the runs are then filtered all at once by the lead filter, which
// many names fill. Words that begin with a non-letter are among the few, of up to
// 8 first characters (compared a window at a time) and of more.
TEST(NameSearch, MatcherAgreesWithThePlainRuleWithManyNamesAtEveryWidth) {
  RandomText random{std::mt19937(8)};
  std::vector<std::string> many;
  for (int k = 0; k < 3000; ++k) {
    std::string w;
    for (size_t i = 0, n = 1 + random.rng() % 8; i < n; ++i) w += char('C' + random.rng() % 24);
    many.push_back(w);
  }
  const FirstLettersSieve::Width machineSieve = compileWords({"A"}).firstLetters.width;
  const bool wideThere = useWideWindowBits(true);
  static const std::string kOtherFirsts = " -.'\t\x9a@[`{\x80\xff";
  for (bool wide : {false, true}) {
    if (wide && !wideThere) continue;
    useWideWindowBits(wide);
    for (int round = 0; round < 100; ++round) {
      std::vector<std::string> words = random.words();
      // Half the rounds with words of a few non-letter first characters, a few with
      // more than 8 of them.
      const size_t otherFirsts = round % 2 ? 0 : round % 10 == 0 ? kOtherFirsts.size() : 1 + random.rng() % 3;
      for (size_t k = 0; k < otherFirsts; ++k) {
        std::string w = std::string(1, kOtherFirsts[k]) + random.text(random.rng() % 4);
        for (char& ch : w) ch = char(foldUpper(uint8_t(ch)));
        words.push_back(w);
      }
      std::vector<std::string> all = many;
      all.insert(all.end(), words.begin(), words.end());
      CompiledWords compiled = compileWords(all);
      ASSERT_EQ(compiled.firstLetters.width, FirstLettersSieve::Width::off);
      for (int l = 0; l < 10; ++l) {
        std::string line = random.text(random.rng() % 400);
        for (char& ch : line)
          if (random.rng() % 16 == 0) ch = kOtherFirsts[random.rng() % kOtherFirsts.size()];
        for (FirstLettersSieve::Width sieve : {FirstLettersSieve::Width::off, machineSieve}) {
          compiled.firstLetters.width = sieve;
          for (bool check : {true, false}) {
            std::vector<LineHit> got, want = plainRule(words, line, check);
            for (LineHit& h : want) h.word += uint32_t(many.size());
            findWordsInLine(compiled, line, check, got);
            ASSERT_EQ(got, want) << "wide " << wide << " round " << round << " check " << check << " line [" << line
                                 << "]";
          }
        }
      }
    }
  }
  useWideWindowBits(true);
}

// Names of a first and a last name, as long as the beginnings the starts are
// filtered by or longer, and with a few short words besides in some rounds: words
// that share their beginning (the trie is walked on from it) and words alone in
// theirs (the rest is compared at once), of exactly its length, of 8 bytes past it
// and of more, and short words that begin where long ones do. The text is made of
// the words cut short, run on, in mixed case, glued to letters, and with bytes that
// differ from theirs only in bit 5 ('-' and CR, '@' and '`', '[' and '{', 0x9A and
// 0xBA), which the filter's case-blind key makes alike.
TEST(NameSearch, MatcherAgreesWithThePlainRuleWithLongNames) {
  std::mt19937 rng(11);
  const auto pick = [&](const std::string& from) { return from[rng() % from.size()]; };
  static const std::string kTwins = "-\r@`[{\x9a\xba";
  const bool wideThere = useWideWindowBits(true);
  for (bool wide : {false, true}) {
    if (wide && !wideThere) continue;
    useWideWindowBits(wide);
    for (int round = 0; round < 60; ++round) {
      const size_t shortest = 6 + round % 4;
      std::vector<std::string> words;
      for (int k = 0; k < 200; ++k) {
        std::string w;
        if (k > 0 && rng() % 3 == 0) w = words[rng() % words.size()].substr(0, shortest + rng() % 4);
        if (w.empty()) w = std::string(1, pick("ABC"));
        while (w.size() < shortest || rng() % 4) w += pick("ABC -@[\x9a");
        words.push_back(w.substr(0, std::max(shortest, w.size() - rng() % 2)));
      }
      words.push_back(words[0]);  // found twice at one column, in list order
      if (round % 3 == 0)
        for (const char* few : {"AB", "CA-B", "BCA"}) words.push_back(few);
      const CompiledWords compiled = compileWords(words);
      ASSERT_EQ(compiled.anyShortWord, round % 3 == 0);
      ASSERT_EQ(compiled.beginningBytes, round % 3 == 0 ? 6u : std::min<size_t>(shortest, 8));
      for (int l = 0; l < 10; ++l) {
        std::string line;
        while (line.size() < 300) {
          std::string w = words[rng() % words.size()];
          for (char& ch : w) {
            if (isAsciiLetter(uint8_t(ch)) && rng() % 3 == 0) ch = char(ch | 0x20);
            if (rng() % 40 == 0) ch = char(ch ^ 0x20);
            if (rng() % 60 == 0) ch = pick(kTwins);
          }
          if (rng() % 4 == 0 && w.size() > 3) w.resize(w.size() - 1 - rng() % 3);
          line += w;
          line += pick(" .,\t-ab\x9a");
        }
        for (bool check : {true, false}) {
          std::vector<LineHit> got;
          findWordsInLine(compiled, line, check, got);
          ASSERT_EQ(got, plainRule(words, line, check))
              << "wide " << wide << " round " << round << " check " << check << " line [" << line << "]";
        }
      }
    }
  }
  useWideWindowBits(true);
}

}  // namespace
}  // namespace ms

namespace ms {
namespace {

using testing::peakResident;
using testing::statusInChild;

template <class T>
size_t bytesHeld(const std::vector<T>& v) {
  return v.capacity() * sizeof(T);
}

size_t compiledBytes(const CompiledWords& c) {
  size_t bytes = bytesHeld(c.edgeStart) + bytesHeld(c.edgeByte) + bytesHeld(c.edgeNode) + bytesHeld(c.outputStart) +
                 bytesHeld(c.outputs) + bytesHeld(c.chainLength) + bytesHeld(c.anchors);
  for (const std::string& w : c.words) bytes += w.capacity();
  return bytes;
}


// A long name costs each matcher a small multiple of its size to compile, at its
// peak and once compiled, and is still found. Each is measured in a child process,
// whose high water mark starts where this process stands and whose heap holds no
// memory that an earlier case freed.
struct Compiled {
  size_t bytesHeld;
  std::vector<LineHit> hits;  // in the line given
};

struct LongNameRow {
  const char* matcher;
  const char* letters;  // UTF-8, the name is drawn from them
  int peakBytesAByte;
  int heldBytesAByte;
  Compiled (*compileAndFind)(const std::string& name, const std::string& line);
};

void PrintTo(const LongNameRow& row, std::ostream* out) { *out << row.matcher; }

std::string longName(const char* letters) {
  const std::u32string pool = utf8Characters(letters);
  std::mt19937 random(2);
  std::string name = "Q";
  while (name.size() < (size_t(2) << 20)) appendUtf8(name, pool[random() % pool.size()]);
  return name + "Z";
}

Compiled bytesMatcher(const std::string& name, const std::string& line) {
  const CompiledWords c = compileWords({name});
  Compiled out{compiledBytes(c), {}};
  findWordsInLine(c, line, true, out.hits);
  return out;
}

Compiled unicodeMatcher(const std::string& name, const std::string& line) {
  const UnicodeWords c = compileUnicodeWords({name});
  Compiled out{compiledBytes(*c.asciiWords) + bytesHeld(c.edgeStart) + bytesHeld(c.edges) + bytesHeld(c.outputStart) +
                   bytesHeld(c.outputs) + bytesHeld(c.pairFilter) + bytesHeld(c.singleFilter),
               {}};
  for (const std::u32string& w : c.words) out.bytesHeld += w.capacity() * sizeof(char32_t);
  std::string cells = line;
  std::u32string originals;
  decodeLine(cells, TextEncoding::utf8, &originals);
  findUnicodeWordsInLine(c, cells, originals, *alphabetFor(TextEncoding::utf8, nullptr), true, out.hits);
  return out;
}

const LongNameRow kLongNames[] = {
    {"Bytes", "ABCDEFGHIJKLMNOPQRSTUVWXYZ  ", 28, 20, bytesMatcher},
    {"UnicodeOfAscii", "ABCDEFGHIJKLMNOPQRSTUVWXYZ  ", 48, 40, unicodeMatcher},
    {"UnicodeOfCyrillic", "ÄÖÜЖЁЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЭЯЧСМИТЬБЮ  ", 48, 40, unicodeMatcher},
};

class LongName : public ::testing::TestWithParam<LongNameRow> {};

TEST_P(LongName, CostsASmallMultipleOfItsSize) {
  const LongNameRow& row = GetParam();
  const std::string name = longName(row.letters);
  // AddressSanitizer's redzones and quarantine are memory the program does not ask
  // for: the peak means something only without them.
#ifndef __SANITIZE_ADDRESS__
  const int peak = statusInChild([&] {
    const int64_t before = peakResident();
    row.compileAndFind(name, "");
    return int((peakResident() - before) / int64_t(name.size()) + 1);
  });
  EXPECT_GT(peak, 0);
  EXPECT_LE(peak, row.peakBytesAByte) << "bytes a byte at the compiling's peak";
#endif
  const int held = statusInChild([&] { return int(row.compileAndFind(name, "").bytesHeld / name.size() + 1); });
  EXPECT_GT(held, 0);
  EXPECT_LE(held, row.heldBytesAByte) << "bytes a byte held by the compiled words";
  const std::string line = "see " + name + ", and again " + name;
  const size_t second = utf8Characters(line.substr(0, line.rfind(name))).size();
  const std::vector<LineHit> expected{{4, 0}, {uint32_t(second), 0}};
  EXPECT_EQ(statusInChild([&] { return row.compileAndFind(name, line).hits == expected ? 0 : 1; }), 0)
      << "the name is not found at columns 4 and " << second;
}

INSTANTIATE_TEST_SUITE_P(Matchers, LongName, ::testing::ValuesIn(kLongNames),
                         [](const auto& info) { return std::string(info.param.matcher); });

}  // namespace
}  // namespace ms
