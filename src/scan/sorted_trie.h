#pragma once
// A trie built from its words in sorted order, for the byte matcher and the Unicode
// words alike: each word makes nodes only for its characters past what it shares
// with the word before it, so the building costs a few bytes a character however
// long a word is, with no map or node object.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ms::sorted_trie {

// The words' indices, in the words' order; equal words keep their list order.
template <class Word>
void sortIndices(const std::vector<Word>& words, std::vector<uint32_t>& indices) {
  std::stable_sort(indices.begin(), indices.end(), [&](uint32_t a, uint32_t b) { return words[a] < words[b]; });
}

template <class Word>
uint32_t commonPrefix(const Word& a, const Word& b) {
  uint32_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

// The number of nodes, the root included, of the trie of the sorted words.
template <class Word>
size_t nodeCount(const std::vector<Word>& words, const std::vector<uint32_t>& sorted) {
  size_t nodes = 1;
  const Word* previous = nullptr;
  for (const uint32_t index : sorted) {
    nodes += words[index].size() - (previous ? commonPrefix(*previous, words[index]) : 0);
    previous = &words[index];
  }
  return nodes;
}

// The trie in depth-first order, from the words sorted: nodes are numbered on from
// the last node made, so a node's first child is the node after it, and the nodes of
// a single-child path are consecutive. Calls onNode(parent, character, node) for each
// node made and onWord(node, index) for each word where it ends. The current path is
// held as one run of consecutive nodes a word, not a node a character.
template <class Word, class OnNode, class OnWord>
uint32_t walkSorted(const std::vector<Word>& words, const std::vector<uint32_t>& sorted, OnNode onNode,
                    OnWord onWord) {
  struct Run {
    uint32_t depth, node;  // nodes node, node + 1, ... end the prefixes of depth, depth + 1, ...
  };
  std::vector<Run> path{{0, 0}};
  uint32_t made = 1;
  const Word* previous = nullptr;
  for (const uint32_t index : sorted) {
    const Word& word = words[index];
    const uint32_t common = previous ? commonPrefix(*previous, word) : 0;
    while (path.back().depth > common) path.pop_back();
    uint32_t node = path.back().node + (common - path.back().depth);
    if (word.size() > common) path.push_back({common + 1, made});
    for (size_t d = common; d < word.size(); ++d) {
      onNode(node, word[d], made);
      node = made++;
    }
    onWord(node, index);
    previous = &word;
  }
  return made;
}

// Counts a node's edges (or outputs) at its index + 2, then turns the counts into
// where each node's list begins, at its index + 1: filling through that slot leaves
// there where the list ends, which is where the next one begins.
inline void startsFromCounts(std::vector<uint32_t>& v) {
  for (size_t i = 1; i < v.size(); ++i) v[i] += v[i - 1];
}

// Lays out the sorted words' trie: edgeStart and outputStart get a node's first
// edge and output (one entry more than the nodes), onEdge(e, character, node) fills
// edge e, outputs gets the words' indices node by node.
template <class Word, class OnEdge>
void layOut(const std::vector<Word>& words, const std::vector<uint32_t>& sorted, std::vector<uint32_t>& edgeStart,
            std::vector<uint32_t>& outputStart, std::vector<uint32_t>& outputs, OnEdge onEdge) {
  const size_t nodes = nodeCount(words, sorted);
  edgeStart.assign(nodes + 2, 0);
  outputStart.assign(nodes + 2, 0);
  walkSorted(
      words, sorted, [&](uint32_t parent, auto, uint32_t) { ++edgeStart[parent + 2]; },
      [&](uint32_t node, uint32_t) { ++outputStart[node + 2]; });
  startsFromCounts(edgeStart);
  startsFromCounts(outputStart);
  outputs.assign(sorted.size(), 0);
  walkSorted(
      words, sorted, [&](uint32_t parent, auto character, uint32_t node) { onEdge(edgeStart[parent + 1]++, character, node); },
      [&](uint32_t node, uint32_t index) { outputs[outputStart[node + 1]++] = index; });
  edgeStart.pop_back();
  outputStart.pop_back();
}

}  // namespace ms::sorted_trie
