#pragma once
// The reading block of a text file as its line read and its block walks share it:
// the bytes and their stop bits (see stop_scan.h), which a walk reads as they are,
// and the list of the stops ahead of the file's own reads, from which a line that
// lies whole in the block takes its end.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/stop_scan.h"

namespace ms {

inline constexpr char kCr = 13;
inline constexpr char kLf = 10;
inline constexpr char kCtrlZ = 26;

// How many words of stops one list covers: its positions fit in kListRoom.
inline constexpr size_t kListWords = 256;
inline constexpr size_t kListRoom = kListWords * 64 + 8;

// The stops ahead of a reader as a list, so that finding a line's end does not wait
// on the end of the line before. Valid while the reader stands at `at`; kAfterWalk
// after a walk moved the reader.
struct StopList {
  static constexpr size_t kAfterWalk = SIZE_MAX - 1;
  const uint32_t* next = nullptr;
  const uint32_t* end = nullptr;
  size_t at = SIZE_MAX;

  void drop() { next = end; }
};

struct ReadingBlock {
  char* buf = nullptr;        // the block and room past it, page-aligned
  uint64_t* stops = nullptr;  // the stop bits of the block
  uint32_t* list = nullptr;   // room for kListRoom stops: the one list there is
  int64_t bufStart = 0;       // file offset of buf[0]
  size_t bufLen = 0;
  bool unixLineEnds = false;
  ListStops listStops = bestListStops();

  // The stops from buf[from] on, for up to `words` words, into `into`; false when
  // there are none.
  bool newList(size_t from, StopList& into, size_t words = kListWords) {
    if (from >= bufLen) return false;
    const size_t last = std::min(bufLen / 64, from / 64 + words - 1);
    into.next = list;
    into.end = listStops(stops, from, last, list);
    into.at = from;
    return into.next != into.end;
  }

  // Whether the line at buf[from] that ends at the stop buf[end] lies whole in the
  // block and ends in a line end that is not kept (a CR after a LF of the line is
  // kept). A line that ends at the block's last byte may go on with a LF after it.
  bool endsQuickly(size_t from, size_t end) const {
    if (end + 1 >= bufLen) return false;
    const char c = buf[end];
    return unixLineEnds ? c == kLf : c == kCr && (end == from || buf[end - 1] != kLf);
  }
  // Where the line that ends at the stop buf[end] is followed: past its line end.
  size_t afterLineEnd(size_t end) const { return end + 1 + size_t(!unixLineEnds && buf[end + 1] == kLf); }

  // The line at buf[cur] that ends at the stop buf[end], when it is no longer than
  // maxKeep and ends quickly: in `out`, with cur after it. False leaves cur.
  bool takeLine(size_t& cur, size_t end, std::string_view& out, size_t maxKeep) const {
    if (end - cur > maxKeep || !endsQuickly(cur, end)) return false;
    out = std::string_view(buf + cur, end - cur);
    cur = afterLineEnd(end);
    return true;
  }

  // The line at buf[cur], when it lies whole in the block, is no longer than maxKeep,
  // holds no NUL and ends in a line end that is not kept: in `out`, with cur after
  // it, its end taken from the list `l`. Anything else is false and leaves cur and
  // `l` as they stood.
  bool quickLine(size_t& cur, StopList& l, std::string_view& out, size_t maxKeep) {
    if (l.next == l.end || l.at != cur) [[unlikely]] {
      // Right after a walk only the line or two before the next walk are read.
      const size_t words = l.at == StopList::kAfterWalk ? 2 : kListWords;
      if (!newList(cur, l, words)) return false;
    }
    if (!takeLine(cur, *l.next, out, maxKeep)) return false;
    l.at = cur;
    ++l.next;
    return true;
  }
};

}  // namespace ms
