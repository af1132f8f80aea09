#include "scan/name_search.h"

#include "scan/reader.h"
#include "scan/word_matcher.h"

namespace ms {

void settleSearchWords(NameList&, const Settings&, SearchWords&) {}

bool searchUnit(const SearchWords&, const Settings&, MessageBuffer&, Reader&, PassCounters&,
                ReadingHooks&) {
  return true;
}

}  // namespace ms
