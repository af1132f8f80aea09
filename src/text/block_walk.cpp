#include "text/block_walk.h"

#include <bit>

namespace ms {

bool BlockWalk::line(std::string_view& out, size_t maxKeep) {
  const size_t from = cur_;
  if (!open_ || from >= block_->bufLen || !block_->takeLine(cur_, nextStop(block_->stops, from), out, maxKeep))
    return false;
  lineStart_ = block_->bufStart + int64_t(from) + 1;
  return true;
}

// The stops come from the block's bits as they are, a word at a time: the next is
// found without waiting on where the line before ended, and nothing is listed.
size_t BlockWalk::plainLines(const PlainLineRule& rule, const char*& base, uint32_t* start, uint32_t* length,
                             size_t most) {
  const ReadingBlock& b = *block_;
  if (!open_ || cur_ >= b.bufLen) return 0;
  // Held in locals, so the loop keeps them in registers.
  const char* const buf = b.buf;
  const uint64_t* const stops = b.stops;
  const size_t bufLen = b.bufLen;
  const bool unixLineEnds = b.unixLineEnds;
  size_t from = cur_, last = from;
  size_t word = from / 64;
  uint64_t bits = stops[word] & (~uint64_t(0) << (from % 64));
  if (!base) base = buf + from;
  const size_t baseAt = size_t(base - buf);
  size_t got = 0;
  while (got < most) {
    // The next word when this one has no stop left, by masks.
    const uint64_t second = uint64_t(0) - uint64_t(bits == 0);
    uint64_t w = bits | (stops[word + 1] & second);
    word += second & 1;
    if (w == 0) [[unlikely]] {  // a line longer than a word; the sentinel ends the block
      do w = stops[++word]; while (w == 0);
    }
    const size_t stop = word * 64 + size_t(std::countr_zero(w));
    bits = w & (w - 1);
    if (stop + 1 >= bufLen) break;
    const char c = buf[stop];
    if (unixLineEnds ? c != kLf : c != kCr || (stop > from && buf[stop - 1] == kLf)) break;
    if (stop > from && rule.looked[static_cast<unsigned char>(buf[from])]) break;
    // The width is asked last, of a line the rule takes otherwise.
    const size_t size = stop - from;
    if (size > rule.maxLength && (size > rule.maxBytes || rule.width(buf + from, size) > rule.maxLength)) break;
    start[got] = uint32_t(from - baseAt);
    length[got] = uint32_t(stop - from);
    ++got;
    last = from;
    from = stop + 1 + size_t(!unixLineEnds && buf[stop + 1] == kLf);
  }
  if (got == 0) return 0;
  cur_ = from;
  lineStart_ = b.bufStart + int64_t(last) + 1;
  return got;
}

}  // namespace ms
