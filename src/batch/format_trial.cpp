#include "batch/format_trial.h"

#include <algorithm>

#include "batch/batch_scan.h"
#include "scan/reader.h"

namespace ms {
namespace {

bool beginsWith(const std::string& line, const std::string& marker) {
  return line.compare(0, marker.size(), marker) == 0;
}

// Sums a message over its units and closes it when its last unit has come.
class MessageTally {
 public:
  MessageTally(FormatTrial& trial, const Profile& profile, bool noEcho, bool keepStarts)
      : trial_(trial), profile_(profile), noEcho_(noEcho), keepStarts_(keepStarts) {}

  void add(const ShownUnit& unit) {
    ++trial_.units;
    const auto& lines = unit.slot.lines;
    int text = unit.lineCount;
    int from = 2;
    if (unit.messageStart > 0) {
      ++trial_.messages;
      if (keepStarts_) trial_.starts.push_back(unit.messageStart);
      if (trial_.firstLines.size() < 2) trial_.firstLines.push_back(lines[1]);
      lines_ = 0;
    } else {
      text -= 2;  // the notice it continues from and the empty line after it
      from = 3;
    }
    const bool overflowed = unit.lineCount == kSlotLines && lines[kSlotLines] == kContinuedInNotice;
    if (overflowed) {
      ++trial_.overflows;
      text -= 2;
    }
    for (int i = from; i <= unit.lineCount; ++i)
      if (beginsWith(lines[i], profile_.firstLineMarker)) ++trial_.firstLinesInside;
    lines_ += text;
    continues_ = overflowed;
    if (overflowed) return;
    sizes_.push_back(lines_);
    if (lines_ <= 1) ++trial_.singleLineMessages;
    if (!noEcho_ && !beginsWith(lines[unit.lineCount], profile_.lastLineMarker)) ++trial_.endWithoutLastLine;
  }

  void addUnshown(int64_t units) {
    trial_.units += units;
    trial_.endWithoutLastLine += units;
    if (!continues_) trial_.messages += units;
  }

  void finish() {
    if (sizes_.empty()) return;
    std::sort(sizes_.begin(), sizes_.end());
    trial_.medianLines = sizes_[sizes_.size() / 2];
    trial_.largestLines = sizes_.back();
  }

 private:
  FormatTrial& trial_;
  const Profile& profile_;
  bool noEcho_;
  bool keepStarts_;
  int lines_ = 0;
  bool continues_ = false;  // the last unit overflowed: the next one continues it
  std::vector<int> sizes_;
};

}  // namespace

FormatTrial tryFormat(const std::string& hostPath, const Profile& profile, bool noEcho, TextEncoding encoding,
                      bool keepStarts, std::shared_ptr<const CodePage> codePage) {
  TextFile file;
  file.openHost(hostPath);
  Settings settings;
  settings.displayMode = DisplayMode::all;
  settings.noEchoMode = noEcho ? NoEchoMode::on : NoEchoMode::off;
  settings.textEncoding = encoding;
  settings.codePage = std::move(codePage);
  FormatTrial trial;
  MessageTally tally(trial, profile, noEcho, keepStarts);
  NameList noNames;
  SearchWords words;
  settleSearchWords(noNames, settings, words);
  const BatchPass pass =
      scanDownloadFile(file, profile, settings, words, [&](const ShownUnit& unit) { tally.add(unit); });
  tally.finish();
  // With NoEcho off the last unit, which no last-line marker ended, is read and
  // counted but shown only with a hit: a message (or the rest of one) all the same.
  const int64_t unshown = pass.counters.messagesProcessed - trial.units;
  if (unshown > 0) tally.addUnshown(unshown);
  return trial;
}

}  // namespace ms
