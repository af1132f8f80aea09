#pragma once
// The search words in force and the search of a message unit for them: whole words
// (not glued to letters A to Z on either side), every occurrence a hit, optionally only
// where the message writes the first character in upper case.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/settings.h"
#include "config/configuration.h"
#include "scan/message_buffer.h"
#include "scan/reading_hooks.h"
#include "scan/word_matcher.h"

namespace ms {

struct UnicodeWords;   // the same by Unicode's letters and case (scan/unicode_words.h)
struct Reader;
struct PassCounters;

// Which hits of a unit count, when names count in some of its parts only: `keep` (one
// flag a hit of slot.hits) is cleared for the others. `lineCount` lines were searched.
using HitKeeper = std::function<void(const Slot& slot, int lineCount, const CellAlphabet& alphabet,
                                     std::vector<bool>& keep)>;

struct SearchWords {
  // The words in force, UTF-8 text, upper case as far as A to Z go; [0] is word 1.
  // Empty words match nothing.
  std::vector<std::string> words;
  // The first configuration name set aside while the special search text stands in
  // its place. Lives across passes; empty optional when nothing is set aside (a set-
  // aside name may itself be empty).
  std::optional<std::string> savedFirstName;
  // Built once a pass by settleSearchWords; shared, never changed after. `compiled`
  // searches code page 437 captures, in their cells (a word with a character code
  // page 437 lacks matches nothing there); `unicode` every other.
  std::shared_ptr<const CompiledWords> compiled;
  std::shared_ptr<const UnicodeWords> unicode;
  // No word holds a CR, LF or NUL, begins with a blank or TAB or ends with a blank:
  // a hit then lies within a line, whether or not its leading TAB is expanded, and
  // within a piece of a wrapped line unless it runs over the cut; lines may then be
  // searched together as the bytes that hold them.
  bool searchableAcrossLines = false;
  // The length of a hit of each word: in code page 437 cells, and in characters.
  std::vector<int> cp437Lengths;
  std::vector<int> unicodeLengths;
  // Empty: every hit counts. Set by the program, after settleSearchWords.
  HitKeeper keepHits;
};

// Start of a pass: the special search text alone (upper-cased) in place of name 1
// while the special search is on, else the configuration's names with name 1 put
// back. Names are upper-cased in place (they keep it from pass to pass). Builds the
// automaton.
void settleSearchWords(NameList& names, const Settings& settings, SearchWords& words);

// Searches lines 1 to searchLineCount of the fill slot: fills its HitTable in line and
// column order (equal columns: the earlier word first), sets reader.unitHitCount and
// adds to counters.namesFound. A place for keys after every line, and after every
// piece inside a long line (kLinePiece); a request that gives up the unit (a re-read,
// leaving the pass) ends the search and is returned, otherwise `stay`.
PassRequest searchUnit(const SearchWords& words, const Settings& settings, MessageBuffer& buffer,
                Reader& reader, PassCounters& counters, ReadingHooks& hooks);

// The hits of lines first to last of the fill slot, appended to its HitTable in line
// and column order; returns how many. `betweenPieces` as for findWordsInLines.
size_t findInLines(const SearchWords& words, bool upperCaseCheck, MessageBuffer& buffer, int first, int last,
                   const std::function<bool()>& betweenPieces = {});

// The hits of `text`, the file's bytes of whole lines with their line ends, as the
// lines hold them (a TAB where a line holds five blanks for it is no matter: both are
// blanks to a word that begins with a letter or a sign). Columns are byte offsets into
// `text`, in order (in UTF-8 too, where a hit's length is still its characters). False
// where that cannot be told so: words that hold a line end or begin with a blank, UTF-8
// that is not valid or holds a control.
bool findWordsAcrossLines(const SearchWords& words, bool upperCaseCheck, const CellAlphabet& alphabet,
                          std::string_view text, std::vector<LineHit>& out);

// The lengths in cells of the hits of each word, in a capture of `alphabet`.
const std::vector<int>& hitLengths(const SearchWords& words, const CellAlphabet& alphabet);

}  // namespace ms
