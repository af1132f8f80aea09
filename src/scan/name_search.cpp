#include "scan/name_search.h"

#include <algorithm>

#include "platform/ascii.h"
#include "scan/reader.h"
#include "platform/cp437.h"
#include "platform/utf8.h"
#include "scan/text_decoding.h"
#include "scan/unicode_words.h"
#include "scan/word_matcher.h"

namespace ms {
namespace {

// A word in the cells of a code page 437 capture; empty (matching nothing) when it
// holds a character the code page lacks.
std::string cp437WordOf(const std::string& word) {
  std::string cells;
  for (const char32_t c : utf8Characters(word)) {
    const int code = c < 0x80 ? int(c) : unicodeToCp437(c);
    // The whole word becomes empty, not just shorter, since a word missing one character would
    // match other text. The caller still stores the empty word, so later words keep their index.
    if (code <= 0) return {};
    cells += char(code);
  }
  return cells;
}

}  // namespace

void settleSearchWords(NameList& names, const Settings& settings, SearchWords& words) {
  if (settings.specialSearch) {
    // The text stands in for name 1; the name waits aside until a pass without it.
    std::string special = settings.specialSearchText;
    upperInPlace(special);
    if (!names.empty()) {
      if (!words.savedFirstName) words.savedFirstName = names[0];
      names[0] = special;
    }
    words.words = {special};
  } else {
    if (words.savedFirstName) {
      if (!names.empty()) names[0] = *words.savedFirstName;
      words.savedFirstName.reset();
    }
    for (std::string& name : names) upperInPlace(name);
    words.words = names;
  }
  std::vector<std::string> cells;
  for (const std::string& word : words.words) cells.push_back(cp437WordOf(word));
  words.compiled = std::make_shared<const CompiledWords>(compileWords(cells));
  words.unicode = std::make_shared<const UnicodeWords>(compileUnicodeWords(words.words, words.compiled));
  words.cp437Lengths.clear();
  for (const std::string& word : words.compiled->words) words.cp437Lengths.push_back(int(word.size()));
  words.unicodeLengths.clear();
  for (const std::u32string& word : words.unicode->words) words.unicodeLengths.push_back(int(word.size()));
  words.searchableAcrossLines = std::none_of(words.words.begin(), words.words.end(), [](const std::string& w) {
    return w.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos || w.starts_with(' ') ||
           w.ends_with(' ') || w.starts_with('\t');
  });
}

size_t findInLines(const SearchWords& words, bool upperCaseCheck, MessageBuffer& buffer, int first, int last,
                   const std::function<bool()>& betweenPieces) {
  if (!words.compiled) return 0;
  Slot& slot = fill(buffer);
  const CellAlphabet& alphabet = *buffer.alphabet;
  if (followsUnicode(alphabet) && words.unicode)
    return findUnicodeWordsInLines(*words.unicode, slot, first, last, alphabet, upperCaseCheck, betweenPieces);
  return findWordsInLines(*words.compiled, slot.lines.data(), first, last, upperCaseCheck, slot.hits, betweenPieces);
}

namespace {

// The hits of the unit that words.keepHits does not keep taken out, and out of the counts.
void keepChosenHits(const SearchWords& words, MessageBuffer& buffer, Reader& reader, PassCounters& counters) {
  HitTable& hits = fill(buffer).hits;
  if (!words.keepHits || hits.empty()) return;
  std::vector<bool> keep(hits.size(), true);
  words.keepHits(fill(buffer), buffer.searchLineCount, *buffer.alphabet, keep);
  size_t kept = 0;
  for (size_t i = 0; i < hits.size(); ++i)
    if (keep[i]) hits[kept++] = hits[i];
  const auto dropped = int64_t(hits.size() - kept);
  hits.resize(kept);
  reader.unitHitCount -= dropped;
  counters.namesFound -= dropped;
}

}  // namespace

PassRequest searchUnit(const SearchWords& words, const Settings& settings, MessageBuffer& buffer,
                       Reader& reader, PassCounters& counters, ReadingHooks& hooks) {
  fill(buffer).hits.clear();
  reader.unitHitCount = 0;
  if (!words.compiled) return PassRequest::stay;
  auto record = [&](size_t found) {
    reader.unitHitCount += int64_t(found);
    counters.namesFound += int64_t(found);
  };
  // A place a line: the hot keys may change the upper case check between two lines.
  // The lines an answer lets go by in one step are searched together.
  KeysAnswer at = hooks.keysMayBeLookedAt({.lines = 0});
  // Inside a long line, a place a piece, so that keys act while it is searched; none
  // where any number of lines may go by in one step.
  PassRequest askedInLine = PassRequest::stay;
  std::function<bool()> placeInLine;
  if (at.linesInOneStep != kAnyLines)
    placeInLine = [&] {
      askedInLine = hooks.keysMayBeLookedAt({}).asked;
      return abandonsUnit(askedInLine);
    };
  for (int i = 1; i <= buffer.searchLineCount;) {
    const int run = std::min(buffer.searchLineCount - i + 1, at.linesInOneStep);
    record(findInLines(words, settings.upperCaseCheck, buffer, i, i + run - 1, placeInLine));
    if (abandonsUnit(askedInLine)) return askedInLine;
    i += run;
    at = hooks.keysMayBeLookedAt({.lines = run});
    if (abandonsUnit(at.asked)) return at.asked;
  }
  keepChosenHits(words, buffer, reader, counters);
  return PassRequest::stay;
}

bool findWordsAcrossLines(const SearchWords& words, bool upperCaseCheck, const CellAlphabet& alphabet,
                          std::string_view text, std::vector<LineHit>& out) {
  if (!words.compiled || !words.searchableAcrossLines) return false;
  if (!followsUnicode(alphabet) || !words.unicode) {
    findWordsInLine(*words.compiled, text, upperCaseCheck, out);
  } else if (decodes(alphabet.encoding)) {
    // Plain ASCII is its own cells; other text is searched in its bytes where they are
    // valid and hold no control, and where the byte matcher of ASCII lines and the
    // words' characters agree on them.
    if (plainAscii(text)) findWordsInLine(*words.unicode->asciiWords, text, upperCaseCheck, out);
    else if (!words.unicode->asciiLinesAgree || !findUnicodeWordsInUtf8(*words.unicode, text, upperCaseCheck, out))
      return false;
  } else {
    findUnicodeWordsInLine(*words.unicode, text, {}, alphabet, upperCaseCheck, out);
  }
  return true;
}

const std::vector<int>& hitLengths(const SearchWords& words, const CellAlphabet& alphabet) {
  // The same condition as in findInLines, so the lengths fit the search that made the hits.
  return followsUnicode(alphabet) && words.unicode ? words.unicodeLengths : words.cp437Lengths;
}

}  // namespace ms
