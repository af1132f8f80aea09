// Building the compiled search words: the trie with its chains, the anchors of the
// leading letter runs, and their bit filter.

#include <algorithm>
#include <map>

#include "scan/word_matcher.h"
#include "scan/word_matcher_parts.h"

namespace ms {
namespace {

using matcher::anchorHash;
using matcher::childOf;
using matcher::filterBit;

struct TrieBuilder {
  std::vector<std::map<uint8_t, uint32_t>> children{1};
  std::vector<std::vector<uint32_t>> ends{1};

  uint32_t child(uint32_t node, uint8_t byte) {
    auto found = children[node].find(byte);
    if (found != children[node].end()) return found->second;
    const auto made = uint32_t(children.size());
    children.emplace_back();
    ends.emplace_back();
    children[node][byte] = made;
    return made;
  }
};

void flatten(const TrieBuilder& t, CompiledWords& c) {
  const size_t nodes = t.children.size();
  c.edgeStart.assign(nodes + 1, 0);
  c.outputStart.assign(nodes + 1, 0);
  for (size_t n = 0; n < nodes; ++n) {
    c.edgeStart[n + 1] = c.edgeStart[n] + uint32_t(t.children[n].size());
    c.outputStart[n + 1] = c.outputStart[n] + uint32_t(t.ends[n].size());
    for (auto [byte, node] : t.children[n]) {
      c.edgeByte.push_back(byte);
      c.edgeNode.push_back(node);
    }
    c.outputs.insert(c.outputs.end(), t.ends[n].begin(), t.ends[n].end());
  }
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
  TrieBuilder trie;
  std::vector<std::string> leadingRuns;
  for (const std::string& given : upperWords) {
    std::string word = given;
    for (char& ch : word) ch = char(foldUpper(uint8_t(ch)));
    const auto index = uint32_t(c.words.size());
    c.words.push_back(word);
    // Lines never hold a NUL (the reader drops them), so a word holding one can never
    // match: left out of the trie, it cannot meet the zeros a load reads past a line's
    // end, and the walk needs no bound check on its chains.
    if (word.empty() || word.find('\0') != std::string::npos) continue;
    uint32_t node = 0;
    for (char ch : word) node = trie.child(node, uint8_t(ch));
    trie.ends[node].push_back(index);
    if (isAsciiLetter(uint8_t(word[0]))) {
      size_t run = 0;
      while (run < word.size() && isAsciiLetter(uint8_t(word[run]))) ++run;
      leadingRuns.push_back(word.substr(0, run));
    } else {
      c.otherStart[uint8_t(word[0])] = true;
      c.anyOtherStart = true;
    }
  }
  flatten(trie, c);
  addChains(c);
  size_t slots = 16;
  while (slots < leadingRuns.size() * 2) slots *= 2;
  c.anchors.assign(leadingRuns.size() ? slots : 0, {});
  c.anchorMask = slots - 1;
  for (const std::string& run : leadingRuns) {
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
