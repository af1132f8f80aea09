#include "batch/list_output.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "batch/hit_colors.h"
#include "batch/hit_fields.h"
#include "batch/message_headers.h"
#include "batch/scan_output.h"
#include "platform/cp437.h"
#include "platform/printable_name.h"
#include "platform/unicode_text.h"
#include "platform/utf8.h"

namespace ms {
namespace {

constexpr size_t kLongestFileShown = 20;
// Messages are seldom shorter than this: the number of a file's last one fits.
constexpr int64_t kShortMessage = 32;
constexpr size_t kDateWidth = 16;  // 1991-12-05 14:22: a terminal's row is short
constexpr size_t kLinesWidth = 3;
constexpr size_t kHitsWidth = 3;
constexpr size_t kLongestName = 18;
constexpr size_t kLeastText = 8;
constexpr std::string_view kGap = " ";
constexpr char32_t kNoGlyphShown = 0x25A0;
constexpr char32_t kCutShort = 0x2026;

// A header's text, and which of its characters are hits.
struct Field {
  std::u32string text;
  std::vector<bool> hit;
};

// The date as the header lines give it: read, as year-month-day and time; else as
// written (a date without its year); else empty.
std::string dateText(const MessageHeaders& h) {
  if (!h.date) return h.dateAsWritten;
  char text[32];
  const CivilTime& t = *h.date;
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}

// No control character of any kind, so that a field never ends a line or a tab field.
std::u32string safeCharacters(std::string_view utf8) {
  std::u32string text = utf8Characters(utf8);
  for (char32_t& c : text)
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029) c = U' ';
  return text;
}

Field plainField(std::string_view utf8) {
  Field f{safeCharacters(utf8), {}};
  f.hit.assign(f.text.size(), false);
  return f;
}

// `value` with the hits of the unit that fall in it marked, `place` where it stands.
Field fieldOf(std::string_view value, const FieldPlace& place, const HitTable& hits) {
  Field f = plainField(value);
  if (place.line == 0) return f;
  for (const Hit& h : hits) {
    if (h.line != place.line) continue;
    const size_t from = size_t(std::max(0, h.column - 1)), to = from + size_t(std::max(0, h.length));
    for (size_t c = std::max(from, place.first); c < std::min(to, place.first + f.text.size()); ++c)
      f.hit[c - place.first] = true;
  }
  return f;
}

// Each character one a terminal draws in one column, so that the columns line up.
Field inOneColumnEach(Field f) {
  for (char32_t& c : f.text)
    if (c >= 0x80 && !drawnInOneColumn(c)) c = kNoGlyphShown;
  return f;
}

// At most `width` characters of the field, a cut shown by an ellipsis.
Field fittedToColumns(Field f, size_t width) {
  f = inOneColumnEach(std::move(f));
  if (f.text.size() > width) {
    f.text.resize(width - 1);
    f.text += kCutShort;
    f.hit.resize(width);
    f.hit.back() = false;
  }
  return f;
}

std::string textOf(const Field& f, const std::string& hitStart) {
  std::string out;
  for (size_t i = 0; i < f.text.size(); ++i) {
    const bool marked = !hitStart.empty() && f.hit[i];
    if (marked && (i == 0 || !f.hit[i - 1])) out += hitStart;
    appendUtf8(out, f.text[i]);
    if (marked && (i + 1 == f.text.size() || !f.hit[i + 1])) out += kHitEnd;
  }
  return out;
}

std::string leftAligned(std::string text, size_t shownWidth, size_t width) {
  if (shownWidth < width) text.append(width - shownWidth, ' ');
  return text;
}

std::string rightAligned(const std::string& text, size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// A file's name in a column: its end, where the directories are cut off.
std::string fileInColumn(const std::string& name, size_t width) {
  if (name.size() <= width) return leftAligned(name, name.size(), width);
  std::string out;
  appendUtf8(out, kCutShort);
  return out + name.substr(name.size() - (width - 1));
}

// A name in a tab-separated field: its bytes but control bytes, which would end the
// field or act on a terminal.
std::string fieldSafeName(std::string name) {
  for (char& c : name)
    if (uint8_t(c) < 0x20 || c == 0x7F) c = '?';
  return name;
}

}  // namespace

ListLayout listLayoutFor(const std::vector<std::string>& paths, int columns) {
  ListLayout layout;
  int64_t largest = 0;
  for (const std::string& path : paths) {
    layout.fileWidth = std::max(layout.fileWidth, std::min(kLongestFileShown, printableName(path).size()));
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) largest = std::max<int64_t>(largest, status.st_size);
  }
  layout.startWidth = std::max(layout.startWidth, std::to_string(largest).size());
  layout.numberWidth = std::max(layout.numberWidth, std::to_string(largest / kShortMessage).size());
  // The last column is left free: a terminal that wraps at its last column would
  // leave a row there with an empty one after it.
  const size_t width = size_t(std::max(0, columns - 1));
  const size_t others = layout.numberWidth + layout.startWidth + kDateWidth + kLinesWidth + kHitsWidth + 8 * kGap.size();
  // A long name gives way to From, To and Subject, down to the end of its base name.
  if (width > others + 3 * kLeastText)
    layout.fileWidth = std::min(layout.fileWidth, std::max(kLeastText, width - others - 3 * kLeastText));
  const size_t fixed = layout.fileWidth + others;
  const size_t left = width > fixed ? width - fixed : 0;
  layout.nameWidth = std::clamp(left / 3, kLeastText, kLongestName);
  layout.subjectWidth = std::max(kLeastText, left > 2 * layout.nameWidth ? left - 2 * layout.nameWidth : 0);
  return layout;
}

void writeListHeading(std::ostream& out, const ListLayout& layout) {
  out << fileInColumn("FILE", layout.fileWidth) << kGap << rightAligned("MSG", layout.numberWidth) << kGap
      << rightAligned("START", layout.startWidth) << kGap << leftAligned("DATE", 4, kDateWidth) << kGap
      << rightAligned("LNS", kLinesWidth) << kGap << rightAligned("HIT", kHitsWidth) << kGap
      << leftAligned("FROM", 4, layout.nameWidth) << kGap << leftAligned("TO", 2, layout.nameWidth) << kGap
      << "SUBJECT\n";
}

ListWriter::ListWriter(std::ostream& out, std::string file, ListForm form, DateOrder order, ListLayout layout,
                       std::string hitColors)
    : out_(out), file_(std::move(file)), form_(form), order_(order), layout_(layout), hitColors_(std::move(hitColors)) {}

ListWriter::ListWriter(std::ostream& out, const ListWriter& like)
    : out_(out), file_(like.file_), form_(like.form_), order_(like.order_), layout_(like.layout_),
      hitColors_(like.hitColors_) {}

void ListWriter::write(const ShownUnit& unit) {
  std::vector<std::string>& lines = lines_;
  headerLinesOf(unit, lines);
  const MessageHeaders headers = findMessageHeaders(lines, order_);
  const std::string date = dateText(headers);
  const HitTable& hits = unit.slot.hits;
  const std::string marks = form_ == ListForm::json || hitColors_.empty() || hits.empty() ? "" : hitStart(hitColors_);
  // Where the fields stand only matters for marking their hits.
  const HeaderPlaces places = marks.empty() ? HeaderPlaces{} : placesOf(headers, lines);
  const Field from = fieldOf(headers.from, places.from, hits), to = fieldOf(headers.to, places.to, hits),
              subject = fieldOf(headers.subject, places.subject, hits);
  const std::string start = std::to_string(unit.messageStart), number = std::to_string(unit.number),
                    lineCount = std::to_string(unit.lineCount), hitCount = std::to_string(hits.size());
  if (form_ == ListForm::json) {
    const auto json = [](const Field& f) { return jsonString(textOf(f, "")); };
    out_ << "{\"file\":" << jsonString(file_) << ",\"number\":" << number << ",\"start\":" << start
         << ",\"firstLineByte\":" << unit.firstLineStart << ",\"date\":" << jsonString(date)
         << ",\"lines\":" << lineCount << ",\"hits\":" << hitCount
         << ",\"from\":" << json(from) << ",\"to\":" << json(to) << ",\"subject\":" << json(subject) << "}\n";
    return;
  }
  if (form_ == ListForm::tabs) {
    out_ << fieldSafeName(file_) << '\t' << number << '\t' << start << '\t' << textOf(plainField(date), "")
         << '\t' << lineCount << '\t' << hitCount << '\t' << textOf(from, marks) << '\t' << textOf(to, marks) << '\t'
         << textOf(subject, marks) << '\n';
    return;
  }
  const auto column = [&](const Field& f, size_t width) {
    const Field fitted = fittedToColumns(f, width);
    return leftAligned(textOf(fitted, marks), fitted.text.size(), width);
  };
  // A date read, to the minute; one written without its year, as far as it fits.
  const std::string shownDate = headers.date ? date.substr(0, kDateWidth) : date;
  out_ << fileInColumn(file_, layout_.fileWidth) << kGap << rightAligned(number, layout_.numberWidth) << kGap
       << rightAligned(start, layout_.startWidth) << kGap << column(plainField(shownDate), kDateWidth) << kGap
       << rightAligned(lineCount, kLinesWidth) << kGap << rightAligned(hitCount, kHitsWidth) << kGap
       << column(from, layout_.nameWidth) << kGap << column(to, layout_.nameWidth) << kGap
       << textOf(fittedToColumns(subject, layout_.subjectWidth), marks) << '\n';
}

}  // namespace ms
