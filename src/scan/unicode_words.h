#pragma once
// The search words as Unicode's letters and case see them, for every capture that
// is not code page 437: a letter is any Unicode letter, the words and the text are
// compared through Unicode's simple upper-case mapping (with ß and ẞ one letter), and
// the upper case check refuses a hit only where it begins with a lower-case letter: a
// letter of a script without case passes. A combining mark belongs to the letter
// before it, so no word ends before one; and a word is found whether the text writes
// it composed (NFC) or decomposed (NFD), as each form is a word of the trie.
//
// A line of ASCII alone goes through the byte matcher (scan/word_matcher.h), built
// over the words that are ASCII alone, where no other word upper-cases into ASCII
// alone: on such a line both rules then agree. Any other line is taken as
// characters, one a cell, against a trie of the upper-cased words.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scan/cell_alphabet.h"
#include "scan/message_buffer.h"
#include "scan/word_matcher.h"

namespace ms {

struct UnicodeWords {
  // Upper-cased; empty ones never match. The list's words first, in list order, then
  // the other canonical forms of those that have one.
  std::vector<std::u32string> words;
  std::vector<uint32_t> listIndex;  // the list's word each of `words` is a form of
  size_t longestWord = 0;           // in characters, of all the forms
  std::shared_ptr<const CompiledWords> asciiWords;  // the words of ASCII alone; the others empty
  // No word beyond ASCII upper-cases into ASCII alone (as the Kelvin sign does): a
  // line of ASCII finds the same under asciiWords and the trie.
  bool asciiLinesAgree = true;
  // The same words with those of ASCII alone left empty (the indices kept): the search
  // of UTF-8 in its bytes takes the others to the byte matcher. Null in that copy.
  std::shared_ptr<const UnicodeWords> beyondAscii;

  // The trie: node 0 is the root; the children of node n are
  // edges[edgeStart[n] .. edgeStart[n + 1]), sorted by character; the words ending at
  // n are outputs[outputStart[n] .. outputStart[n + 1]), in list order.
  struct Edge {
    char32_t character;
    uint32_t node;
  };
  std::vector<uint32_t> edgeStart;
  std::vector<Edge> edges;
  std::vector<uint32_t> outputStart;
  std::vector<uint32_t> outputs;
  // The root's child by each character below U+0800 (0 for none): most words begin
  // with one, and the root has the most children.
  static constexpr char32_t kRootTable = 0x800;
  std::vector<uint32_t> rootBelow800;
  // Bits of a hash of the first three characters of every word of three or more, of
  // the two of every word of two, and of the character of every word of one: most
  // places a word can begin are passed over on them, before the trie.
  std::vector<uint64_t> tripleFilter;
  std::vector<uint64_t> pairFilter;
  std::vector<uint64_t> singleFilter;
  uint64_t id = 0;  // as CellAlphabet::id
};

namespace first_characters {
inline constexpr size_t kPairBits = size_t(1) << 16, kSingleBits = 4096;
inline size_t pairBit(char32_t first, char32_t second) {
  return size_t((uint32_t(first) * 0x9E3779B1u ^ uint32_t(second) * 0x85EBCA77u) >> 16);
}
inline size_t tripleBit(char32_t first, char32_t second, char32_t third) {
  return size_t((uint32_t(first) * 0x9E3779B1u ^ uint32_t(second) * 0x85EBCA77u ^ uint32_t(third) * 0xC2B2AE3Du) >> 16);
}
inline bool bitSet(const std::vector<uint64_t>& bits, size_t bit) { return (bits[bit / 64] >> (bit % 64)) & 1; }
}  // namespace first_characters

// Whether a word may begin with the upper-cased characters c[0, count): the text's
// from there, as many as it has up to three (at least one). Most places are passed
// over on these, before the trie.
inline bool mayBeginWith(const UnicodeWords& w, const char32_t* c, size_t count) {
  using namespace first_characters;
  if (count >= 3 && bitSet(w.tripleFilter, tripleBit(c[0], c[1], c[2]))) return true;
  if (count >= 2 && bitSet(w.pairFilter, pairBit(c[0], c[1]))) return true;
  return bitSet(w.singleFilter, size_t(c[0]) % kSingleBits);
}

// The node under `node` by character c of the trie; 0 for none.
inline uint32_t childOf(const UnicodeWords& w, uint32_t node, char32_t c) {
  if (node == 0 && c < UnicodeWords::kRootTable) return w.rootBelow800[c];
  const auto begin = w.edges.begin() + w.edgeStart[node], end = w.edges.begin() + w.edgeStart[node + 1];
  if (end - begin <= 8) {
    for (auto e = begin; e != end; ++e)
      if (e->character == c) return e->node;
    return 0;
  }
  const auto e = std::lower_bound(begin, end, c, [](const UnicodeWords::Edge& x, char32_t y) { return x.character < y; });
  return e != end && e->character == c ? e->node : 0;
}

// `words`: UTF-8 text, in list order. `sameBytes`, when given, is the byte matcher
// over the same words: when they are all ASCII it is taken rather than built again.
UnicodeWords compileUnicodeWords(const std::vector<std::string>& words,
                                 std::shared_ptr<const CompiledWords> sameBytes = nullptr);

// Appends the whole-word occurrences in a line of `alphabet` (not code page 437) to
// `out`, ordered by column and, at equal columns, by word.
void findUnicodeWordsInLine(const UnicodeWords& compiled, std::string_view cells, std::u32string_view originals,
                            const CellAlphabet& alphabet, bool upperCaseCheck, std::vector<LineHit>& out);

// The hits in `text`, UTF-8 bytes, as findUnicodeWordsInLine finds them in its decoded
// lines: the same words at the same characters, but columns are byte offsets into
// `text`. A character is decoded only where a word may begin or be ended. False (and
// `out` holding some of them) where the text is not validUtf8Text.
bool findUnicodeWordsInUtf8(const UnicodeWords& compiled, std::string_view text, bool upperCaseCheck,
                            std::vector<LineHit>& out);

// Valid UTF-8 with no control byte but TAB, CR and LF: text the search takes in its bytes.
bool validUtf8Text(std::string_view text);

// How many bytes the two above take in a vector step: the most the machine can (under
// the cap of platform/vector_width.h) unless set otherwise (so that each width is held
// to the same results).
enum class Utf8Width : uint8_t { scalar, bytes16, bytes32, bytes64 };
Utf8Width widestUtf8Width();
void setUtf8Width(Utf8Width width);

// The hits of slot lines first to last in line and column order, appended to the
// slot's hits; returns how many were found. A long line is searched a piece at a time,
// `betweenPieces` as for findWordsInLines.
size_t findUnicodeWordsInLines(const UnicodeWords& compiled, Slot& slot, int first, int last,
                               const CellAlphabet& alphabet, bool upperCaseCheck,
                               const std::function<bool()>& betweenPieces = {});

}  // namespace ms
