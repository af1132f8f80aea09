#pragma once
// The compiled form of the search words, built once a pass and run over each line
// once, without an upper-case copy of the line: bytes are folded as they are read.
//
// A word whose first character is a letter can only match where a run of letters
// begins, and that run must be exactly the word's leading letters (the character
// before is no letter, and the word goes on with a non-letter or ends). So each run
// is first tested against hashed bit filters: of the first eight bytes of the words
// that long, which the words of ordinary text that merely begin a name (a first
// name, or "To" before a last name's initial) do not pass, and of the leading runs
// (first four letters and length) of the shorter words; only a run that passes
// looks up its anchor and walks the trie of the words. Without the upper case
// check, when nearly every word of the text begins a run, the runs of 64 bytes are
// first sieved at once by their first three letters where that lets through little. Words that begin with another character
// are tried at every such character that follows a non-letter, found a window at a
// time. The work a line is linear in its length, whatever the number of words.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scan/first_letters_sieve.h"
#include "scan/hashed_bit_set.h"
#include "scan/message_buffer.h"

namespace ms {

// One whole-word occurrence: 0-based column in the line, index of the word.
struct LineHit {
  uint32_t column = 0;
  uint32_t word = 0;
  bool operator==(const LineHit&) const = default;
};

struct CompiledWords {
  std::vector<std::string> words;  // folded to upper case; empty ones never match
  size_t longestWord = 0;

  // The trie over the words, in depth-first order. Node 0 is the root. The children
  // of node n are edgeByte/edgeNode[edgeStart[n] .. edgeStart[n + 1]), by byte; the
  // words ending at n are outputs[outputStart[n] .. outputStart[n + 1]), in list
  // order. edgeByte ends with 8 zeros.
  std::vector<uint32_t> edgeStart;
  std::vector<uint8_t> edgeByte;
  std::vector<uint32_t> edgeNode;
  std::vector<uint32_t> outputStart;
  std::vector<uint32_t> outputs;
  // A node with one child and no word ending at it starts a chain of up to 8 such
  // nodes, whose bytes the text must hold to go on, compared at once. A node's only
  // child is the next node and its edge the next edge, so the chain's bytes are the
  // chainLength[n] bytes at edgeByte[edgeStart[n]] and it ends at node n +
  // chainLength[n]. A length of 0: no chain.
  std::vector<uint8_t> chainLength;

  // The leading letter runs of the words that begin with a letter, by open
  // addressing on (first 8 letters, run length); each leads to the trie node reached
  // after those first letters.
  struct Anchor {
    uint64_t prefix = 0;  // folded letters, the first in the low byte
    uint32_t length = 0;  // 0: a free slot
    uint32_t node : 31 = 0;
    // Every word of this run goes on for two bytes or more past it: the two that
    // follow the run are in `follows` (followKey) for the trie to be walked.
    uint32_t followed : 1 = 0;
  };
  std::vector<Anchor> anchors;
  uint64_t anchorMask = 0;
  // The words of beginningBytes bytes or more (the long words) by their first that
  // many bytes, and the leading runs of the shorter ones by their first four letters
  // and length (leadKey), so that few runs of ordinary text go on, however many the
  // words. A start may begin a word when either holds it.
  unsigned beginningBytes = 8;  // 6 to 8: the shortest word's length, where that is 6 or more
  uint64_t beginningBytesMask = ~uint64_t(0);  // over the low beginningBytes bytes
  // The filter holds each beginning with bit 5 of its bytes cleared (caseBlindMask),
  // which folds a letter with one and, for the test a start, stands in for folding:
  // the few other bytes it makes alike only let a start through now and then.
  uint64_t caseBlindMask = ~uint64_t(0);  // beginningBytesMask without bit 5 of each byte
  HashedBitSet beginnings;
  HashedBitSet leads;
  bool anyShortWord = false;  // else the leads hold nothing and are not looked at
  // The long words' first beginningBytes bytes, by open addressing, each with the trie
  // node after them: a start whose bytes are there walks on from that node, past the
  // anchors and the first steps of the trie; or, where one word alone begins so and
  // has at most 8 bytes more, is compared with the rest of it at once.
  struct Beginning {
    static constexpr uint8_t kWalked = 255;
    uint64_t prefix = 0;  // folded, the first in the low byte
    uint64_t tail = 0;    // the one word's bytes past the beginning, the first in the low byte
    uint32_t node = 0;    // 0: a free slot
    uint32_t word = 0;    // the one word
    uint8_t tailLength = 0;  // its bytes in `tail`, or kWalked: the trie is walked from `node`
  };
  std::vector<Beginning> beginningNodes;
  unsigned beginningNodeShift = 64;  // a prefix's first slot: the top bits of its hash
  // Where a shorter word's leading run may begin (as firstLetters for all the
  // words), so that a few short words leave most starts to the beginnings alone.
  FirstLettersSieve shortLetters;
  // The leading runs with the two bytes that follow them in the words, so that a
  // run that is a word's first word but not followed as in it walks no trie.
  HashedBitSet follows;
  // Where a leading run may begin, 64 bytes at once, before the filter, when the
  // upper case check leaves every word of the text to try.
  FirstLettersSieve firstLetters;

  // First characters of the words that begin with a non-letter; when there are at
  // most 8 of them, each once in otherFirsts, for a window to be compared with.
  std::array<bool, 256> otherStart{};
  bool anyOtherStart = false;
  std::array<uint8_t, 8> otherFirsts{};
  unsigned otherFirstCount = 0;  // how many there are, past 8 too
};

CompiledWords compileWords(const std::vector<std::string>& upperWords);

// Appends the whole-word occurrences in `line` (as the message writes it) to `out`,
// ordered by column and, at equal columns, by word. With `upperCaseCheck` an
// occurrence counts only when its first character is not a lower-case letter.
void findWordsInLine(const CompiledWords& compiled, std::string_view line, bool upperCaseCheck,
                     std::vector<LineHit>& out);

// A line longer than this is searched a piece at a time (longer for long words).
constexpr size_t kLinePiece = size_t(1) << 20;

// The pieces of a line of `cells` cells: search(from, to, at, end) for each in order,
// cells [from, to) holding the piece [at, end) with the cell before it and a word
// and a cell after it, which is all a hit that begins in the piece looks at; the hits
// that begin in [at, end) are the line's. Between two pieces `between` (when given)
// may give the search up: true, and false is returned.
template <class Search>
bool searchInPieces(size_t cells, size_t longestWord, const std::function<bool()>& between, Search search) {
  const size_t piece = std::max(kLinePiece, 4 * (longestWord + 1));
  for (size_t at = 0; at < cells;) {
    const size_t end = std::min(cells, at + piece);
    search(at == 0 ? 0 : at - 1, std::min(cells, end + longestWord + 1), at, end);
    at = end;
    if (at < cells && between && between()) return false;
  }
  return true;
}

// The hits of lines[first] to lines[last] (numbered as the unit numbers them) in line
// and column order, appended to `hits`; returns how many were found. Between two
// pieces of a long line `betweenPieces` is called, when given: true gives the search
// up there.
size_t findWordsInLines(const CompiledWords& compiled, const std::string* lines, int first, int last,
                        bool upperCaseCheck, HitTable& hits, const std::function<bool()>& betweenPieces = {});

// Whether the letters of 64 bytes are found with the widest vectors the machine has
// (the default) or with the two of every x86-64, for tests to hold each against the
// other; true when the wide ones are in use.
bool useWideWindowBits(bool wide);

// Letters A to Z in either case: the characters a search word may not be glued to.
inline bool isAsciiLetter(unsigned char c) { return unsigned((c | 0x20) - 'a') < 26u; }
inline unsigned char foldUpper(unsigned char c) {
  return unsigned(c - 'a') < 26u ? static_cast<unsigned char>(c - 32) : c;
}

}  // namespace ms
