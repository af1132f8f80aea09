#pragma once
// The compiled form of the search words: one automaton over the upper-cased words,
// built once a pass, run over each line once.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ms {

struct CompiledWords {
  std::vector<std::string> words;  // as given (upper case); empty ones never match
};

CompiledWords compileWords(const std::vector<std::string>& upperWords);

// One whole-word occurrence: 0-based column in the line, index of the word.
struct LineHit {
  uint32_t column = 0;
  uint32_t word = 0;
  bool operator==(const LineHit&) const = default;
};

// Appends the whole-word occurrences in `line` (as the message writes it) to `out`,
// ordered by column and, at equal columns, by word. With `upperCaseCheck` an
// occurrence counts only when its first character is not a lower-case letter.
void findWordsInLine(const CompiledWords& compiled, std::string_view line, bool upperCaseCheck,
                     std::vector<LineHit>& out);

}  // namespace ms
