// The lines of a unit: read, repaired at their start, wrapped at 80 columns, tested
// for the end marker, and split into continued units at line 239.

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "scan/reader_steps.h"

namespace ms::reading {
namespace {

// A line being repaired: the text still to place is text[at, end); characters before
// `at` are placed already. Text offset x is offset x - shift of the line as read
// (shift: what the TAB expansions inserted), except the five blanks of the last TAB,
// which stand for the TAB at tabKept.
struct Repair {
  std::string& text;
  size_t at = 0;
  size_t shift = 0;
  size_t tabBlock = std::string::npos;
  size_t tabKept = 0;
  int64_t lineStart = 0;  // where the line read begins in the file

  size_t left() const { return text.size() - at; }
  std::string_view rest() const { return std::string_view(text).substr(at); }
  size_t keptOffset() const { return at == tabBlock ? tabKept : at - shift; }
};

void expandTab(Repair& w) {
  w.tabKept = w.at - w.shift;
  if (w.at >= 4) {
    // The placed characters in front are free: write the blanks over them.
    w.at -= 4;
    std::memset(w.text.data() + w.at, ' ', kTabBlanks);
  } else {
    w.text.replace(w.at, 1, kTabBlanks, ' ');
    w.shift += 4;
  }
  w.tabBlock = w.at;
}

// Where the text of the line placed last begins in the file; the read position stays.
int64_t placedLineStart(ReadingContext& ctx, const Repair& w) {
  const int64_t resume = ctx.file.position();
  const int64_t at = positionInLine(ctx.file, ctx.reader.encoding, w.lineStart, w.keptOffset());
  ctx.file.seek(resume);
  return at;
}

// Ends the unit at line 239 with the rest of the line read again by the continuation.
void overflowWithRest(ReadingContext& ctx, const Repair& w) {
  Reader& r = ctx.reader;
  const int64_t restAt = positionInLine(ctx.file, ctx.reader.encoding, w.lineStart, w.keptOffset());
  r.continuationStart = -restAt;
  ctx.file.seek(restAt);
  r.continuationPreset = true;
  overflow(ctx);
}

enum class Placed { done, overflowed };

// The text of the line read last from the piece at `w.at` on, whole: a line longer
// than was kept is read again from its start, with nothing of it left out.
void keepRestWhole(ReadingContext& ctx, const Repair& w, std::string& line) {
  TextFile& file = ctx.file;
  if (!file.truncated()) {
    line.assign(w.rest());
    return;
  }
  // As a first line found by scanning is, however long.
  std::string whole;
  file.seek(w.lineStart);
  if (readLine(file, whole) == LineRead::none) {
    line.assign(w.rest());
    return;
  }
  decodeRead(ctx, whole);
  size_t blanks = 0, from = w.keptOffset();
  if (w.tabBlock != std::string::npos && w.at >= w.tabBlock && w.at < w.tabBlock + kTabBlanks) {
    // The piece begins in the blanks of a leading TAB, which stand for the TAB.
    blanks = w.tabBlock + kTabBlanks - w.at;
    from = w.tabKept + 1;
  }
  // In place: such a line may be very long.
  whole.erase(0, std::min(from, whole.size()));
  whole.insert(0, blanks, ' ');
  line.swap(whole);
}

// Wraps the rest of the line from line n on, by the one rule of the wrapping.
Placed wrap(ReadingContext& ctx, Repair& w, int& n) {
  auto& lines = fill(ctx.buffer).lines;
  const Wrapped how = wrapLine(w.text, w.at, ctx.reader.endMarker, n, [&](int k, size_t at, size_t size, bool) {
    lines[k].assign(w.text, at, size);
    return true;
  });
  ctx.buffer.fillLineCount = n;
  if (how == Wrapped::overflowed) {
    overflowWithRest(ctx, w);
    return Placed::overflowed;
  }
  if (how == Wrapped::endsUnit) keepRestWhole(ctx, w, lines[n]);
  ctx.reader.continuationPreset = false;
  return Placed::done;
}

// Line n as read needs repair: a leading LF or CR (a CR only where CR ends lines)
// becomes an empty line of its own, a leading TAB five blanks, and a line longer than
// 80 characters is wrapped.
Placed repairLine(ReadingContext& ctx, int& n, Repair& w) {
  auto& lines = fill(ctx.buffer).lines;
  w.text.swap(lines[n]);
  w.at = w.shift = 0;
  w.tabBlock = std::string::npos;
  w.lineStart = ctx.file.lineStart();
  for (;;) {
    if (const size_t split = leadingLineEnd(w.rest(), ctx.file.unixLineEnds())) {
      lines[n].clear();
      w.at += split;
      ++n;
      if (n == kOverflowLine) {
        // Like the wrapping: line 240 is the notice, the rest is read again.
        ctx.buffer.fillLineCount = n;
        overflowWithRest(ctx, w);
        return Placed::overflowed;
      }
      continue;
    }
    if (leadingTab(w.rest())) {
      expandTab(w);
      continue;
    }
    if (wrapsLine(w.left())) return wrap(ctx, w, n);
    lines[n].assign(w.rest());
    ctx.buffer.fillLineCount = n;
    return Placed::done;
  }
}

}  // namespace

void overflow(ReadingContext& ctx) {
  Reader& r = ctx.reader;
  MessageBuffer& b = ctx.buffer;
  auto& lines = fill(b).lines;
  if (!r.continuationPreset) r.continuationStart = -ctx.file.position();
  lines[kOverflowLine].clear();
  lines[kSlotLines] = kContinuedInNotice;
  b.fillLineCount = kSlotLines;
  b.searchLineCount = kUnitTextLines;
  r.overflowState = OverflowState::continues;
  ++r.overflowCount;
  r.continuationPreset = false;
}

void readUnitLines(ReadingContext& ctx) {
  MessageBuffer& b = ctx.buffer;
  Reader& r = ctx.reader;
  auto& lines = fill(b).lines;
  Repair repair{r.repairText};
  // Fixed for the unit: asked once, not on every line.
  const bool wrapOn = ctx.settings.lineWrapCheck;
  const bool unixLineEnds = ctx.file.unixLineEnds();
  const bool decoded = decodes(r.encoding);  // else no line has originals to keep
  for (;;) {
    int n = ++b.fillLineCount;
    if (n == kOverflowLine) {
      overflow(ctx);
      return;
    }
    const size_t keep = wrapOn ? keepFor(n) : SIZE_MAX;
    if (!readLine(ctx, lines[n], keep, &lines[n - 1])) {
      b.fillLineCount = b.searchLineCount = n - 1;
      return;
    }
    const bool repaired = wrapOn && needsRepair(lines[n], unixLineEnds);
    const bool cut = lines[n].size() >= keep && ctx.file.truncated();
    const int first = n;
    if (repaired && repairLine(ctx, n, repair) == Placed::overflowed) return keepOriginals(ctx, first, n);
    if (decoded) keepOriginals(ctx, first, n);
    if (cut && ctx.file.truncated()) ctx.file.skipRestOfLine();  // not met: such a line overflows
    if (beginsWith(lines[n], r.endMarker)) {
      if (noEchoOn(ctx.settings)) {
        // The marker line opens the next unit.
        r.carryLineStart = repaired ? placedLineStart(ctx, repair) : ctx.file.lineStart();
        r.carryLine.swap(lines[n]);
        r.carryOriginals.swap(fill(b).originals[n]);
        b.fillLineCount = b.searchLineCount = n - 1;
      } else {
        noteLastLine(ctx.counters, lines[n], ctx.profile);
        b.fillLineCount = n;
        b.searchLineCount = n - 1;
      }
      return;
    }
  }
}

}  // namespace ms::reading
