#include "scan/name_search.h"

#include <algorithm>

#include "platform/ascii.h"
#include "scan/reader.h"
#include "scan/word_matcher.h"

namespace ms {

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

PassRequest searchUnit(const SearchWords& words, const Settings& settings, MessageBuffer& buffer,
                       Reader& reader, PassCounters& counters, ReadingHooks& hooks) {
  Slot& slot = fill(buffer);
  slot.hits.clear();
  reader.unitHitCount = 0;
  if (!words.compiled) return PassRequest::stay;
  const CompiledWords& compiled = *words.compiled;
  auto record = [&](size_t found) {
    reader.unitHitCount += int64_t(found);
    counters.namesFound += int64_t(found);
  };
  if (!hooks.hasKeyboard()) {
    record(findWordsInLines(compiled, slot.lines.data(), 1, buffer.searchLineCount, settings.upperCaseCheck,
                            slot.hits));
    return PassRequest::stay;
  }
  for (int i = 1; i <= buffer.searchLineCount;) {
    // A poll a line: the hot keys may change the upper case check between two lines.
    // Lines whose polls are sure to find nothing are searched together.
    const int run = std::min(buffer.searchLineCount - i + 1, 1 + hooks.quietPolls());
    record(findWordsInLines(compiled, slot.lines.data(), i, i + run - 1, settings.upperCaseCheck, slot.hits));
    i += run;
    hooks.passQuietPolls(run - 1);
    const PassRequest asked = hooks.poll();
    if (abandonsUnit(asked)) return asked;
  }
  return PassRequest::stay;
}

}  // namespace ms
