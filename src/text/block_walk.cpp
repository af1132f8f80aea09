#include "text/block_walk.h"

#include <algorithm>

namespace ms {

bool BlockWalk::line(std::string_view& out, size_t maxKeep) {
  const size_t from = cur_;
  if (!open_ || !block_->quickLine(cur_, list_, out, maxKeep)) return false;
  lineStart_ = block_->bufStart + int64_t(from) + 1;
  return true;
}

size_t BlockWalk::plainLines(const PlainLineRule& rule, const char*& base, uint32_t* start, uint32_t* length,
                             size_t most) {
  ReadingBlock& b = *block_;
  if (!open_) return 0;
  if (list_.next == list_.end || list_.at != cur_) {
    if (!b.newList(cur_, list_)) return 0;
  }
  // Held in locals, so the loop keeps them in registers.
  const char* const buf = b.buf;
  const size_t bufLen = b.bufLen;
  const bool unixLineEnds = b.unixLineEnds;
  const uint32_t* next = list_.next;
  const uint32_t* const end = std::min(list_.end, next + most);
  size_t from = cur_, last = from;
  if (!base) base = buf + from;
  const size_t baseAt = size_t(base - buf);
  size_t got = 0;
  for (; next != end; ++next) {
    const size_t stop = *next;
    if (stop + 1 >= bufLen || stop - from > rule.maxLength) break;
    const char c = buf[stop];
    if (unixLineEnds ? c != kLf : c != kCr || (stop > from && buf[stop - 1] == kLf)) break;
    if (stop > from && rule.looked[static_cast<unsigned char>(buf[from])]) break;
    start[got] = uint32_t(from - baseAt);
    length[got] = uint32_t(stop - from);
    ++got;
    last = from;
    from = stop + 1 + size_t(!unixLineEnds && buf[stop + 1] == kLf);
  }
  if (got == 0) return 0;
  list_.next = next;
  cur_ = list_.at = from;
  lineStart_ = b.bufStart + int64_t(last) + 1;
  return got;
}

}  // namespace ms
