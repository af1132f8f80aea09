#include "batch/check_capture.h"

#include <string_view>

#include "batch/batch_scan.h"
#include "scan/message_buffer.h"
#include "scan/name_search.h"
#include "scan/reader.h"
#include "scan/text_decoding.h"

namespace ms {
namespace {

bool beginsWith(std::string_view line, std::string_view marker) { return line.substr(0, marker.size()) == marker; }

// Where the first unit of a kind lies in the file: from `from` (a unit's start) to
// `to` (the next unit's, or 0 for the end of the file).
struct UnitRange {
  int64_t from = 0;
  int64_t to = 0;
  bool continuation = false;
  int skip = 0;  // lines holding the marker in the range before the one meant
  bool known() const { return from != 0; }
};

// The reader's side of the loop that looks at every unit it builds: the unit is
// whole when it has been searched, and every unit is, whatever it holds.
class CheckHooks final : public ReadingHooks {
 public:
  CheckHooks(MessageBuffer& buffer, const Reader& reader, const Profile& profile, bool noEcho, CaptureFigures& figures)
      : buffer_(buffer), reader_(reader), profile_(profile), noEcho_(noEcho), figures_(figures) {}

  void unitTop(bool) override {}
  KeysAnswer keysMayBeLookedAt(KeyPlace) override { return {.linesInOneStep = kAnyLines}; }
  void continuationStarted() override {}
  PassRequest waitForNextRequest() override { return PassRequest::next; }
  void showMessage() override {
    buffer_.fillSlot = displaySlot(buffer_);
    fill(buffer_).slotHasNames = false;
  }
  void unitSearched() override {
    const Slot& slot = fill(buffer_);
    const int count = buffer_.fillLineCount;
    const bool continuation = reader_.messageStart < 0;
    const int64_t start = continuation ? -reader_.messageStart : reader_.messageStart;
    if (insideAwaitingEnd_) insideRange_.to = start, insideAwaitingEnd_ = false;
    if (!continuation) ++figures_.messages, messageStart_ = start;
    const bool overflowed = count == kSlotLines && slot.lines[kSlotLines] == kContinuedInNotice;
    const int firstText = continuation ? 3 : 2;  // a continuation opens with its notice
    const int lastText = overflowed ? kUnitTextLines : count;
    const std::string& marker = profile_.firstLineMarker;
    if (!continuation && !marker.empty()) startColumn_ = slot.lines[1].find(marker);
    // The line that ended the unit by the last-line marker and is a first line too:
    // its own finding, not one inside the message.
    const bool endsOnFirstLine = !noEcho_ && !overflowed && !marker.empty() && count >= firstText &&
                                 beginsWith(slot.lines[count], profile_.lastLineMarker) &&
                                 slot.lines[count].find(marker) != std::string::npos;
    int inside = 0, likeStarts = 0;
    if (endsOnFirstLine && figures_.lastLinesThatBegin++ == 0) {
      int before = 0;  // lines holding the marker ahead of it, the first line's among them
      for (int k = 1; k < count; ++k) before += slot.lines[k].find(marker) != std::string::npos;
      lastLineRange_ = {start, 0, continuation, before};
    }
    if (!marker.empty())
      for (int k = firstText; k <= lastText - (endsOnFirstLine ? 1 : 0); ++k) {
        const size_t at = slot.lines[k].find(marker);
        if (at == std::string::npos) continue;
        ++inside;
        // Where the message's own first line has it, the line could have begun a
        // message; elsewhere (a quoted header, "> From:") it is text of the message.
        if (at != startColumn_) continue;
        if (likeStarts++ == 0 && !insideRange_.known()) {
          insideRange_ = {start, 0, continuation, (continuation ? 0 : 1) + inside - 1};
          insideAwaitingEnd_ = true;
        }
      }
    figures_.markersInside += inside;
    figures_.startsInside += likeStarts;
    // With NoEcho off each start the unit ran on past is a message that ended without
    // its last-line marker: the one before it.
    if (!noEcho_ && likeStarts > 0) {
      if (figures_.withoutLastLine == 0) firstWithoutLastLine_ = messageStart_;
      figures_.withoutLastLine += likeStarts;
    }
    if (overflowed) {
      if (figures_.overflows++ == 0) firstOverflow_ = messageStart_;
      return;
    }
    if (noEcho_) return;
    int last = lastText;
    while (last > firstText && slot.lines[last].empty()) --last;
    if (last < firstText || !beginsWith(slot.lines[last], profile_.lastLineMarker))
      if (figures_.withoutLastLine++ == 0) firstWithoutLastLine_ = messageStart_;
  }

  int64_t firstOverflow() const { return firstOverflow_; }
  int64_t firstWithoutLastLine() const { return firstWithoutLastLine_; }
  const UnitRange& insideRange() const { return insideRange_; }
  const UnitRange& lastLineRange() const { return lastLineRange_; }

 private:
  MessageBuffer& buffer_;
  const Reader& reader_;
  const Profile& profile_;
  const bool noEcho_;
  CaptureFigures& figures_;
  int64_t messageStart_ = 0;
  int64_t firstOverflow_ = 0;
  int64_t firstWithoutLastLine_ = 0;
  UnitRange insideRange_;
  UnitRange lastLineRange_;
  bool insideAwaitingEnd_ = false;
  size_t startColumn_ = std::string::npos;  // of the marker in the last message's first line
};

constexpr size_t kLineKept = size_t(1) << 16;

// The file line of the first line in `range` holding `marker`, past `skip` such
// lines; 0 when there is none. Read as the reader reads the file, by the same lines.
int64_t lineHolding(const std::string& hostPath, TextEncoding encoding, const std::string& marker,
                    const UnitRange& range, int skip) {
  TextFile file;
  file.openHost(hostPath);
  std::string line;
  for (int64_t number = 1; readLine(file, line, kLineKept) != LineRead::none; ++number) {
    if (file.truncated()) file.skipRestOfLine();
    if (range.to != 0 && file.lineStart() >= range.to) break;
    if (file.lineStart() < range.from) continue;
    if (decodes(encoding)) decodeLine(line, encoding, nullptr);
    if (line.find(marker) != std::string::npos && skip-- == 0) return number;
  }
  return 0;
}

}  // namespace

CaptureFigures checkCapture(const std::string& hostPath, const Profile& chosen, const Settings& given) {
  CaptureFigures figures;
  const Profile profile = profileForPass(chosen, given);
  Settings settings = given;
  settings.displayMode = DisplayMode::all;
  settings.specialSearch = false;
  NameList noNames;
  SearchWords words;
  settleSearchWords(noNames, settings, words);
  TextFile file;
  file.openHost(hostPath);
  FreshPass pass(profile, settings);
  CheckHooks hooks(*pass.buffer, pass.reader, profile, noEchoOn(settings), figures);
  ReadingContext ctx{file, *pass.buffer, pass.reader, pass.counters, settings, profile, words, hooks};
  readingLoop(ctx);
  file.close();
  const std::string& marker = profile.firstLineMarker;
  // The message's first line is the first in its unit that holds the marker.
  if (hooks.firstOverflow() != 0)
    figures.firstOverflowLine = lineHolding(hostPath, given.textEncoding, marker, {hooks.firstOverflow(), 0}, 0);
  if (hooks.firstWithoutLastLine() != 0)
    figures.firstWithoutLastLine =
        lineHolding(hostPath, given.textEncoding, marker, {hooks.firstWithoutLastLine(), 0}, 0);
  if (hooks.insideRange().known())
    figures.firstMarkerInsideLine =
        lineHolding(hostPath, given.textEncoding, marker, hooks.insideRange(), hooks.insideRange().skip);
  if (hooks.lastLineRange().known())
    figures.firstLastLineThatBegins =
        lineHolding(hostPath, given.textEncoding, marker, hooks.lastLineRange(), hooks.lastLineRange().skip);
  return figures;
}

}  // namespace ms
