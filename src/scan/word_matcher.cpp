#include "scan/word_matcher.h"

namespace ms {

CompiledWords compileWords(const std::vector<std::string>& upperWords) {
  CompiledWords c;
  c.words = upperWords;
  return c;
}

void findWordsInLine(const CompiledWords&, std::string_view, bool, std::vector<LineHit>&) {}

}  // namespace ms
