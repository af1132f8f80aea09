// Building the compiled search words: the trie with its chains, the anchors of the
// leading letter runs, the beginnings of the long words and the filters of both.

#include <algorithm>
#include <string_view>

#include "scan/word_matcher.h"
#include "scan/sorted_trie.h"
#include "scan/word_matcher_parts.h"

namespace ms {
namespace {

using matcher::anchorHash;
using matcher::childOf;
using matcher::followKey;
using matcher::leadKey;

// Every array is sized exactly before it is filled: the words are walked once to
// count the nodes, once to count each node's edges and outputs, once to fill them.
void buildTrie(const std::vector<std::string>& words, std::vector<uint32_t> sorted, CompiledWords& c) {
  sorted_trie::sortIndices(words, sorted);
  const size_t nodes = sorted_trie::nodeCount(words, sorted);
  // Eight zeros after the last edge: a chain's bytes are loaded 8 at a time.
  c.edgeByte.assign(nodes - 1 + 8, 0);
  c.edgeNode.assign(nodes - 1, 0);
  sorted_trie::layOut(words, sorted, c.edgeStart, c.outputStart, c.outputs, [&](uint32_t e, char byte, uint32_t node) {
    c.edgeByte[e] = uint8_t(byte);
    c.edgeNode[e] = node;
  });
}

bool hasOutputs(const CompiledWords& c, uint32_t node) { return c.outputStart[node] != c.outputStart[node + 1]; }
bool singleChild(const CompiledWords& c, uint32_t node) { return c.edgeStart[node + 1] - c.edgeStart[node] == 1; }

// A single-child node's child is the next node, so the chain from n is the run of
// single-child nodes without outputs from n on, found from the last node back.
void addChains(CompiledWords& c) {
  const size_t nodes = c.edgeStart.size() - 1;
  c.chainLength.assign(nodes, 0);
  unsigned run = 0;
  for (size_t n = nodes; n-- > 0;) {
    run = singleChild(c, uint32_t(n)) && !hasOutputs(c, uint32_t(n)) ? std::min(run + 1, 8u) : 0;
    if (run >= 2) c.chainLength[n] = uint8_t(run);  // one byte: the plain step is as quick
  }
}

uint64_t packPrefix(std::string_view letters) {
  uint64_t prefix = 0;
  const size_t n = std::min<size_t>(letters.size(), 8);
  for (size_t i = 0; i < n; ++i) prefix |= uint64_t(uint8_t(letters[i])) << (8 * i);
  return prefix;
}

// A word whose leading run is `length` bytes and which goes on for two bytes past
// it (`followed`) or not.
void addAnchor(CompiledWords& c, uint64_t prefix, uint32_t length, uint32_t node, bool followed) {
  for (uint64_t i = anchorHash(prefix, length);; ++i) {
    CompiledWords::Anchor& slot = c.anchors[i & c.anchorMask];
    if (slot.length == 0) {
      slot.prefix = prefix;
      slot.length = length;
      slot.node = node;
      slot.followed = followed;
      return;
    }
    if (slot.prefix == prefix && slot.length == length) {
      slot.followed = slot.followed && followed;
      return;
    }
  }
}

// The trie node after `bytes`, which some word begins with.
uint32_t nodeAfter(const CompiledWords& c, std::string_view bytes) {
  uint32_t node = 0;
  for (const char byte : bytes) node = childOf(c, node, uint8_t(byte));
  return node;
}

CompiledWords::Beginning& beginningSlotOf(CompiledWords& c, uint64_t prefix) {
  const size_t mask = c.beginningNodes.size() - 1;
  for (uint64_t i = matcher::beginningSlot(c, prefix);; ++i) {
    CompiledWords::Beginning& slot = c.beginningNodes[i & mask];
    if (slot.node == 0 || slot.prefix == prefix) return slot;
  }
}

// The long words' beginnings: their filter, and a slot for each with the node after
// it, or the word itself where it is the only word that begins so and ends within
// 8 bytes more.
void addBeginnings(CompiledWords& c, const std::vector<uint32_t>& longWords) {
  c.beginnings.sizeFor(longWords.size());
  unsigned slotBits = 4;
  while ((size_t(1) << slotBits) < longWords.size() * 3 / 2) ++slotBits;
  c.beginningNodes.assign(size_t(1) << slotBits, {});
  c.beginningNodeShift = 64 - slotBits;
  for (const uint32_t index : longWords) {
    const std::string_view word = c.words[index];
    const std::string_view beginning = word.substr(0, c.beginningBytes);
    const uint64_t prefix = packPrefix(beginning);
    c.beginnings.addWide(prefix & c.caseBlindMask);
    CompiledWords::Beginning& slot = beginningSlotOf(c, prefix);
    if (slot.node != 0) {
      slot.tailLength = CompiledWords::Beginning::kWalked;
      continue;
    }
    const std::string_view tail = word.substr(beginning.size());
    slot.prefix = prefix;
    slot.node = nodeAfter(c, beginning);
    slot.word = index;
    slot.tail = packPrefix(tail);
    slot.tailLength = tail.size() <= 8 ? uint8_t(tail.size()) : CompiledWords::Beginning::kWalked;
  }
}

}  // namespace

CompiledWords compileWords(const std::vector<std::string>& upperWords) {
  CompiledWords c;
  c.words.reserve(upperWords.size());
  std::vector<uint32_t> inTrie;
  struct LeadingRun {
    uint32_t word, length;
  };
  std::vector<LeadingRun> leadingRuns;
  for (const std::string& given : upperWords) {
    const auto index = uint32_t(c.words.size());
    std::string& word = c.words.emplace_back(given);
    c.longestWord = std::max(c.longestWord, word.size());
    for (char& ch : word) ch = char(foldUpper(uint8_t(ch)));
    // Lines never hold a NUL (the reader drops them), so a word holding one can never
    // match: left out of the trie, it cannot meet the zeros a load reads past a line's
    // end, and the walk needs no bound check on its chains.
    if (word.empty() || word.find('\0') != std::string::npos) continue;
    inTrie.push_back(index);
    if (isAsciiLetter(uint8_t(word[0]))) {
      size_t run = 0;
      while (run < word.size() && isAsciiLetter(uint8_t(word[run]))) ++run;
      leadingRuns.push_back({index, uint32_t(run)});
    } else {
      bool& known = c.otherStart[uint8_t(word[0])];
      if (!known && c.otherFirstCount < c.otherFirsts.size()) c.otherFirsts[c.otherFirstCount] = uint8_t(word[0]);
      c.otherFirstCount += !known;
      known = true;
      c.anyOtherStart = true;
    }
  }
  buildTrie(c.words, std::move(inTrie), c);
  addChains(c);
  size_t slots = 16;
  while (slots < leadingRuns.size() * 2) slots *= 2;
  c.anchors.assign(leadingRuns.size() ? slots : 0, {});
  c.anchorMask = slots - 1;
  // The beginnings are as long as the shortest word, from 6 bytes (fewer would let
  // through every first name with the blank after it) to 8.
  size_t shortest = matcher::kMostBeginningBytes;
  for (const LeadingRun& leading : leadingRuns) shortest = std::min(shortest, c.words[leading.word].size());
  c.beginningBytes = unsigned(std::max(shortest, matcher::kLeastBeginningBytes));
  c.beginningBytesMask = ~uint64_t(0) >> (64 - 8 * c.beginningBytes);
  c.caseBlindMask = c.beginningBytesMask & 0xDFDFDFDFDFDFDFDFull;
  const auto isLong = [&](const LeadingRun& leading) { return c.words[leading.word].size() >= c.beginningBytes; };
  std::vector<uint32_t> longWords;
  for (const LeadingRun& leading : leadingRuns)
    if (isLong(leading)) longWords.push_back(leading.word);
  addBeginnings(c, longWords);
  c.leads.sizeFor(leadingRuns.size() - longWords.size());
  c.anyShortWord = longWords.size() < leadingRuns.size();
  c.follows.sizeFor(leadingRuns.size());
  std::vector<std::string_view> runs, shortRuns;
  for (const LeadingRun& leading : leadingRuns) {
    const std::string_view run = std::string_view(c.words[leading.word]).substr(0, leading.length);
    runs.push_back(run);
    const uint32_t node = nodeAfter(c, run.substr(0, 8));
    const uint64_t prefix = packPrefix(run);
    const std::string& word = c.words[leading.word];
    const bool followed = word.size() >= run.size() + 2;
    addAnchor(c, prefix, uint32_t(run.size()), node, followed);
    if (!isLong(leading)) {
      c.leads.add(leadKey(uint32_t(prefix), run.size()));
      shortRuns.push_back(run);
    }
    if (followed)
      c.follows.add(followKey(prefix, uint32_t(run.size()),
                              uint32_t(uint8_t(word[run.size()])) | uint32_t(uint8_t(word[run.size() + 1])) << 8));
  }
  c.firstLetters = buildFirstLettersSieve(runs);
  c.shortLetters = buildFirstLettersSieve(shortRuns);
  return c;
}

}  // namespace ms
