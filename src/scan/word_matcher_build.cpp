// Building the compiled search words: the trie with its chains, the anchors of the
// leading letter runs, and their bit filter.

#include <algorithm>
#include <deque>

#include "scan/word_matcher.h"
#include "scan/word_matcher_parts.h"

namespace ms {
namespace {

using matcher::anchorHash;
using matcher::childOf;
using matcher::filterBit;

// The trie built breadth first from the words sorted: the node whose prefix is
// `depth` bytes long stands for the run sorted[lo, hi) of words that begin with it,
// so its children are the runs of equal next bytes, found by one look along the run.
// Every byte of every word is looked at once a level, no node is allocated apart,
// and nodes get their numbers in the order their edges are written.
void buildTrie(const std::vector<std::string>& words, std::vector<uint32_t> sorted, CompiledWords& c) {
  std::stable_sort(sorted.begin(), sorted.end(), [&](uint32_t a, uint32_t b) { return words[a] < words[b]; });
  struct Pending {
    uint32_t lo, hi, depth;
  };
  std::deque<Pending> pending{{0, uint32_t(sorted.size()), 0}};
  uint32_t made = 1;
  c.edgeStart.push_back(0);
  c.outputStart.push_back(0);
  while (!pending.empty()) {
    const Pending node = pending.front();
    pending.pop_front();
    uint32_t at = node.lo;
    // A word that ends here sorts before every word it begins; equal words keep
    // their list order.
    for (; at < node.hi && words[sorted[at]].size() == node.depth; ++at) c.outputs.push_back(sorted[at]);
    while (at < node.hi) {
      const char byte = words[sorted[at]][node.depth];
      uint32_t end = at + 1;
      while (end < node.hi && words[sorted[end]][node.depth] == byte) ++end;
      c.edgeByte.push_back(uint8_t(byte));
      c.edgeNode.push_back(made++);
      pending.push_back({at, end, node.depth + 1});
      at = end;
    }
    c.edgeStart.push_back(uint32_t(c.edgeByte.size()));
    c.outputStart.push_back(uint32_t(c.outputs.size()));
  }
  for (auto* v : {&c.edgeStart, &c.edgeNode, &c.outputStart, &c.outputs}) v->shrink_to_fit();
  c.edgeByte.shrink_to_fit();
}

bool hasOutputs(const CompiledWords& c, uint32_t node) { return c.outputStart[node] != c.outputStart[node + 1]; }
bool singleChild(const CompiledWords& c, uint32_t node) { return c.edgeStart[node + 1] - c.edgeStart[node] == 1; }

void addChains(CompiledWords& c) {
  const size_t nodes = c.edgeStart.size() - 1;
  c.chainBytes.assign(nodes, 0);
  c.chainMask.assign(nodes, 0);
  c.chainEnd.assign(nodes, 0);
  c.chainLength.assign(nodes, 0);
  for (uint32_t n = 0; n < nodes; ++n) {
    uint32_t at = n;
    unsigned length = 0;
    uint64_t bytes = 0, mask = 0;
    while (length < 8 && singleChild(c, at) && !hasOutputs(c, at)) {
      const uint8_t byte = c.edgeByte[c.edgeStart[at]];
      bytes |= uint64_t(byte) << (8 * length);
      mask |= uint64_t(isAsciiLetter(byte) ? 0xDF : 0xFF) << (8 * length);
      at = c.edgeNode[c.edgeStart[at]];
      ++length;
    }
    if (length < 2) continue;  // one byte: the plain step is as quick
    c.chainBytes[n] = bytes;
    c.chainMask[n] = mask;
    c.chainEnd[n] = at;
    c.chainLength[n] = uint8_t(length);
  }
}

uint64_t packPrefix(std::string_view letters) {
  uint64_t prefix = 0;
  const size_t n = std::min<size_t>(letters.size(), 8);
  for (size_t i = 0; i < n; ++i) prefix |= uint64_t(uint8_t(letters[i])) << (8 * i);
  return prefix;
}

void addAnchor(CompiledWords& c, uint64_t prefix, uint32_t length, uint32_t node) {
  for (uint64_t i = anchorHash(prefix, length);; ++i) {
    CompiledWords::Anchor& slot = c.anchors[i & c.anchorMask];
    if (slot.length == 0) {
      slot = {prefix, length, node};
      return;
    }
    if (slot.prefix == prefix && slot.length == length) return;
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
      c.otherStart[uint8_t(word[0])] = true;
      c.anyOtherStart = true;
    }
  }
  buildTrie(c.words, std::move(inTrie), c);
  addChains(c);
  size_t slots = 16;
  while (slots < leadingRuns.size() * 2) slots *= 2;
  c.anchors.assign(leadingRuns.size() ? slots : 0, {});
  c.anchorMask = slots - 1;
  for (const LeadingRun& leading : leadingRuns) {
    const std::string_view run = std::string_view(c.words[leading.word]).substr(0, leading.length);
    uint32_t node = 0;
    for (size_t i = 0; i < std::min<size_t>(run.size(), 8); ++i) node = childOf(c, node, uint8_t(run[i]));
    const uint64_t prefix = packPrefix(run);
    addAnchor(c, prefix, uint32_t(run.size()), node);
    const unsigned bit = filterBit(prefix, run.size());
    c.runFilter[bit >> 6] |= uint64_t(1) << (bit & 63);
  }
  return c;
}

}  // namespace ms
