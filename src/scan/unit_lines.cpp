// The lines of a unit: read, repaired at their start, wrapped at 80 columns, tested
// for the end marker, and split into continued units at line 239.

#include <cstring>
#include <string_view>

#include "scan/reader_steps.h"

namespace ms::reading {
namespace {

constexpr char kLf = 10, kCr = 13, kTab = 9;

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
    std::memset(w.text.data() + w.at, ' ', 5);
  } else {
    w.text.replace(w.at, 1, 5, ' ');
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

// Wraps the rest of the line from line n on: cut after the last blank in its first 80
// characters, or at 80 without one; a remainder of 80 or more is cut again.
Placed wrap(ReadingContext& ctx, Repair& w, int& n) {
  auto& lines = fill(ctx.buffer).lines;
  const std::string& marker = ctx.reader.endMarker;
  for (;;) {
    const char* from = w.text.data() + w.at;
    const void* blank = memrchr(from, ' ', size_t(kWrapColumn));
    const size_t cut = blank ? size_t(static_cast<const char*>(blank) - from) + 1 : size_t(kWrapColumn);
    lines[n].assign(from, cut);
    if (beginsWith(lines[n], marker)) {
      if (ctx.file.truncated()) ctx.file.skipRestOfLine();
      break;  // the rest is dropped; the caller ends the unit here
    }
    w.at += cut;
    ++n;
    if (n == kOverflowLine) {
      ctx.buffer.fillLineCount = n;
      overflowWithRest(ctx, w);
      return Placed::overflowed;
    }
    if (w.left() < size_t(kWrapColumn)) {
      lines[n].assign(w.rest());
      break;
    }
  }
  ctx.reader.continuationPreset = false;
  ctx.buffer.fillLineCount = n;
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
    const size_t left = w.left();
    const char first = left ? w.text[w.at] : 0;
    size_t split = 0;
    if (first == kLf) split = 1;
    else if (first == kCr && !ctx.file.unixLineEnds()) split = (left > 1 && w.text[w.at + 1] == kLf) ? 2 : 1;
    if (split) {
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
    if (first == kTab) {
      expandTab(w);
      continue;
    }
    if (left > size_t(kWrapColumn)) return wrap(ctx, w, n);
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
