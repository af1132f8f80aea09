// The reading loop's side of a file in UTF-8 or Latin-1: lines decoded as they are
// read, and the originals of their cells following their text into the lines of the
// slot.

#include <algorithm>

#include "scan/reader_steps.h"

namespace ms::reading {

bool readDecodedLine(ReadingContext& ctx, std::string& into, size_t maxKeep, std::string* lastStored) {
  // A character takes at most four bytes: so many keep at least maxKeep characters.
  const size_t keepBytes = maxKeep > SIZE_MAX / 4 ? SIZE_MAX : maxKeep * 4;
  while (readLine(ctx.file, into, keepBytes) == LineRead::none)
    if (!skipStop(ctx, lastStored)) return false;
  decodeRead(ctx, into);
  return true;
}

void decodeRead(ReadingContext& ctx, std::string& line) {
  if (decodes(ctx.reader.encoding)) decodeLine(line, ctx.reader.encoding, &ctx.reader.lineOriginals);
}

void keepOriginals(ReadingContext& ctx, int first, int last) {
  if (!decodes(ctx.reader.encoding)) return;
  Slot& slot = fill(ctx.buffer);
  const std::u32string& all = ctx.reader.lineOriginals;
  if (all.empty()) {  // most lines
    for (int n = first; n <= std::min(last, kSlotLines); ++n) slot.originals[n].clear();
    return;
  }
  if (first == last && first <= kSlotLines) {  // a line not wrapped keeps them all
    slot.originals[first].assign(all);
    return;
  }
  size_t next = 0;
  for (int n = first; n <= std::min(last, kSlotLines); ++n) {
    const auto kept = size_t(std::count_if(slot.lines[n].begin(), slot.lines[n].end(), keepsOriginal));
    const size_t take = std::min(kept, all.size() - next);
    slot.originals[n].assign(all, next, take);
    next += take;
  }
}

}  // namespace ms::reading
