#include "scan/name_search.h"

#include "scan/reader.h"
#include "scan/word_matcher.h"

namespace ms {
namespace {

void upperInPlace(std::string& text) {
  for (char& c : text) c = char(foldUpper(uint8_t(c)));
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
  words.compiled = std::make_shared<const CompiledWords>(compileWords(words.words));
}

bool searchUnit(const SearchWords& words, const Settings& settings, MessageBuffer& buffer,
                Reader& reader, PassCounters& counters, ReadingHooks& hooks) {
  Slot& slot = fill(buffer);
  slot.hits.clear();
  reader.unitHitCount = 0;
  if (!words.compiled) return true;
  const bool polls = hooks.hasKeyboard();
  const bool upperCaseCheck = settings.upperCaseCheck;
  std::vector<LineHit> found;
  for (int i = 1; i <= buffer.searchLineCount; ++i) {
    const std::string& line = slot.lines[i];
    if (!line.empty()) {
      found.clear();
      findWordsInLine(*words.compiled, line, polls ? settings.upperCaseCheck : upperCaseCheck, found);
      if (!found.empty()) {
        for (const LineHit& h : found)
          slot.hits.push_back({i, int(h.column) + 1, int(words.words[h.word].size())});
        reader.unitHitCount += int64_t(found.size());
        counters.namesFound += int64_t(found.size());
      }
    }
    if (polls) {
      hooks.poll();
      if (hooks.rereadAsked() || hooks.leavingPass()) return false;
    }
  }
  return true;
}

}  // namespace ms
