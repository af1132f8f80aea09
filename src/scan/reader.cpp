#include "scan/reader.h"

#include <cstdint>

#include "scan/reader_steps.h"

namespace ms {
namespace reading {

bool skipStop(ReadingContext& ctx, std::string* lastStored) {
  TextFile& file = ctx.file;
  // A file still written has no true end: a Ctrl-Z read last waits for what follows.
  if (file.position() < file.length() || file.awaitBytesAfterPosition()) {
    // A Ctrl-Z with more text after it: it only ends the line in front of it.
    file.seek(file.position() + 1);
    if (lastStored && lastStored->size() < size_t(kEofMarkBelow)) lastStored->append(kEofMark);
    return true;
  }
  Settings& s = ctx.settings;
  if (noEchoOn(s) && !ctx.reader.atEnd && s.displayMode == DisplayMode::all)
    s.noEchoMode = NoEchoMode::finalUnit;  // no first line will end the last unit: show it
  ctx.reader.atEnd = true;
  return false;
}

int64_t positionInLine(TextFile& file, TextEncoding encoding, int64_t lineStart, size_t keptOffset) {
  if (keptOffset == 0) return lineStart;
  // Reading the kept characters again counts dropped NUL bytes exactly, and the bytes
  // of multi-byte characters.
  std::string skipped;
  if (encoding == TextEncoding::utf8) {
    file.seek(lineStart);
    readLine(file, skipped, keptOffset * 4);
    keptOffset = bytesOfChars(skipped, keptOffset, encoding);
  }
  file.seek(lineStart);
  readLine(file, skipped, keptOffset);
  if (file.truncated()) return file.position();
  // Nothing of the line is left after it. Its last character is where a read that
  // keeps one character less stops (NULs before it passed over): the position after it
  // reads the same empty rest as the line end, whatever NULs the line held.
  file.seek(lineStart);
  readLine(file, skipped, keptOffset - 1);
  return file.position() + 1;
}

}  // namespace reading

namespace {

enum class UnitStart { started, empty, abandoned };

bool holdsMarker(std::string_view line, const std::string& marker) {
  return line.find(marker) != std::string_view::npos;
}

constexpr size_t kPiece = size_t(1) << 16;

// The rest of a line read only in part: whether it holds the marker, looked for piece
// by piece so that skipping a long line takes no more memory than a piece. A line that
// holds it is a first line and is kept whole.
bool scanRestOfLine(ReadingContext& ctx, std::string& line, bool found) {
  TextFile& file = ctx.file;
  const int64_t start = file.lineStart();
  const std::string& marker = ctx.profile.firstLineMarker;
  const size_t keep = marker.empty() ? 0 : marker.size() - 1;
  std::string window = line, piece;
  while (!found && file.truncated()) {
    window.erase(0, window.size() > keep ? window.size() - keep : 0);
    readLine(file, piece, kPiece);
    reading::decodeRead(ctx, piece);
    window += piece;
    found = holdsMarker(window, marker);
  }
  if (!found) return false;
  file.seek(start);
  readLine(file, line);
  reading::decodeRead(ctx, line);
  return true;
}

// Scans for a line holding the first-line marker. A key that gives up the unit leaves
// its request in `asked`.
UnitStart scanForFirstLine(ReadingContext& ctx, PassRequest& asked) {
  MessageBuffer& b = ctx.buffer;
  std::string& line = fill(b).lines[1];
  const std::string& marker = ctx.profile.firstLineMarker;
  // Lines that hold no marker are looked at where they lie and never copied.
  std::string_view view;
  for (;;) {
    if (decodes(ctx.reader.encoding)) [[unlikely]] {
      // The marker is in glyphs: the line is looked at decoded.
      if (!reading::readLine(ctx, line, kPiece, nullptr)) return UnitStart::empty;
      view = line;
    } else if (!reading::readLineView(ctx, view, kPiece)) {
      return UnitStart::empty;
    }
    bool found = holdsMarker(view, marker);
    if ((found || ctx.file.truncated()) && view.data() != line.data()) line.assign(view);
    if (ctx.file.truncated()) found = scanRestOfLine(ctx, line, found);
    asked = ctx.hooks.keysMayBeLookedAt({}).asked;
    if (abandonsUnit(asked)) return UnitStart::abandoned;
    if (found) break;
  }
  size_t lead = 0;
  const bool crEndsLines = !ctx.file.unixLineEnds();  // else a CR is the line's own
  while (lead < line.size() && (line[lead] == '\n' || (line[lead] == '\r' && crEndsLines))) ++lead;
  line.erase(0, lead);
  ctx.reader.firstLineStart = ctx.file.lineStart() + int64_t(lead);
  reading::keepOriginals(ctx, 1, 1);
  ctx.reader.rescanForStart = false;
  b.fillLineCount = 1;
  return UnitStart::started;
}

UnitStart startUnit(ReadingContext& ctx, PassRequest& asked) {
  Reader& r = ctx.reader;
  MessageBuffer& b = ctx.buffer;
  auto& lines = fill(b).lines;
  if (r.overflowState != OverflowState::normal) {
    lines[1] = kContinuedFromNotice;
    lines[2].clear();
    b.fillLineCount = 2;
    r.messageStart = r.overflowState == OverflowState::continues ? r.continuationStart : -ctx.file.position();
    r.overflowState = OverflowState::normal;
    ctx.hooks.continuationStarted();
    return UnitStart::started;
  }
  if (noEchoOn(ctx.settings) && !r.rescanForStart) {
    lines[1] = r.carryLine;
    fill(b).originals[1] = r.carryOriginals;
    r.messageStart = r.wholeMessageStart = r.firstLineStart = r.carryLineStart;
    b.fillLineCount = 1;
    return UnitStart::started;
  }
  // Until the file's first first line is found no message has begun, and the start
  // stays 0: a bookmark has nothing to keep.
  const int64_t lookedForFrom = ctx.file.position();
  if (r.messageStart != 0) r.messageStart = lookedForFrom;
  const UnitStart result = scanForFirstLine(ctx, asked);
  if (result == UnitStart::started) r.messageStart = r.wholeMessageStart = lookedForFrom;
  else b.fillLineCount = b.searchLineCount = 0;
  return result;
}

// Places for keys inside a line that runs on over many blocks, as between lines, for
// the loop's lifetime; none where any number of lines may go by in one step.
class LongLinePolls {
 public:
  explicit LongLinePolls(ReadingContext& ctx) : file_(ctx.file) {
    if (ctx.hooks.keysMayBeLookedAt({.lines = 0}).linesInOneStep == kAnyLines) return;
    file_.setLongLineHook([&hooks = ctx.hooks] {
      const PassRequest asked = hooks.keysMayBeLookedAt({}).asked;
      if (abandonsUnit(asked)) throw LeftInLine{asked};
      return true;
    });
  }
  ~LongLinePolls() { file_.setLongLineHook({}); }
  LongLinePolls(const LongLinePolls&) = delete;
  LongLinePolls& operator=(const LongLinePolls&) = delete;

 private:
  TextFile& file_;
};

enum class Prepared { passedOver, ready };

// Reads and searches the next unit; `asked` is what the keys asked on the way.
Prepared prepareUnit(ReadingContext& ctx, PassRequest& asked) {
  Reader& r = ctx.reader;
  MessageBuffer& b = ctx.buffer;
  ReadingHooks& hooks = ctx.hooks;
  const UnitStart start = startUnit(ctx, asked);
  if (start == UnitStart::started && !r.atEnd) {
    if (reading::skimUnit(ctx)) {
      ++ctx.counters.messagesProcessed;
      if (r.unitHitCount > 0) fill(b).slotHasNames = true;
      hooks.unitSearched();
      return fill(b).slotHasNames ? Prepared::ready : Prepared::passedOver;
    }
    reading::readUnitLines(ctx);
    asked = hooks.keysMayBeLookedAt({}).asked;
    if (!abandonsUnit(asked)) {
      asked = searchUnit(ctx.words, ctx.settings, b, r, ctx.counters, hooks);
      // A search given up half-way still counts the unit as processed.
      ++ctx.counters.messagesProcessed;
      if (r.unitHitCount > 0) fill(b).slotHasNames = true;
      hooks.unitSearched();
      if (!abandonsUnit(asked) && !fill(b).slotHasNames && ctx.settings.displayMode != DisplayMode::all &&
          !r.atEnd)
        return Prepared::passedOver;
    }
  }
  return Prepared::ready;
}

}  // namespace

ReadingEnd readingLoop(ReadingContext& ctx) {
  Reader& r = ctx.reader;
  MessageBuffer& b = ctx.buffer;
  ReadingHooks& hooks = ctx.hooks;
  const LongLinePolls polls(ctx);
  r.atEnd = false;
  for (;;) {
    hooks.unitTop(r.unitHitCount > 0);
    r.unitHitCount = 0;
    fill(b).slotHasNames = false;
    fill(b).linesInPlace = false;
    // What the keys asked while this unit was prepared: a re-read starts over at the
    // top, leaving ends the loop at once.
    PassRequest asked = PassRequest::stay;
    try {
      if (prepareUnit(ctx, asked) == Prepared::passedOver) continue;
    } catch (const LeftInLine& left) {
      asked = left.request;
      b.fillLineCount = b.searchLineCount = 0;  // the unit read in part is given up
    }
    // The end of the file with NoEcho on shows the final unit, which no first line
    // ended, once; the mode goes back to plain on whatever happens to the unit.
    const bool finalUnit = ctx.settings.noEchoMode == NoEchoMode::finalUnit;
    if (finalUnit) ctx.settings.noEchoMode = NoEchoMode::on;
    if (asked == PassRequest::leavePass) return ReadingEnd::passLeft;
    if (asked == PassRequest::reread) continue;
    const bool show = finalUnit || !r.atEnd || fill(b).slotHasNames;
    if (show && b.fillLineCount > 0) {
      asked = hooks.waitForNextRequest();
      if (asked == PassRequest::leavePass) return ReadingEnd::passLeft;
      if (asked == PassRequest::reread) continue;
      hooks.showMessage();
    }
    if (!r.atEnd) continue;
    return ReadingEnd::endOfFile;
  }
}

void noteLastLine(PassCounters& counters, std::string_view endLine, const Profile& profile) {
  ++counters.lastLineEnds;
  const std::string& first = profile.firstLineMarker;
  if (!first.empty() && endLine.find(first) != std::string_view::npos) ++counters.lastLinesThatBegin;
}

void setEndMarker(Reader& reader, const Settings& settings, const Profile& profile) {
  reader.endMarker = noEchoOn(settings) ? profile.firstLineMarker : profile.lastLineMarker;
}

}  // namespace ms
