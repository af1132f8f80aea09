#include "batch/message_headers.h"

#include <array>
#include <string_view>

#include "platform/ascii.h"
#include "scan/text_decoding.h"

namespace ms {
namespace {

enum class Field { from, to, subject, date };

struct Label {
  std::string_view word;
  Field field;
  int rank;  // lower wins when a message has two labels for one field
};

constexpr Label kLabels[] = {
    {"From", Field::from, 0},       {"Name", Field::from, 1},    {"De", Field::from, 1},
    {"Von", Field::from, 1},        {"To", Field::to, 0},        {"\xC3\x80", Field::to, 1},
    {"An", Field::to, 1},           {"Subject", Field::subject, 0}, {"Subj", Field::subject, 0},
    {"Objet", Field::subject, 1},   {"Betreff", Field::subject, 1}, {"Re", Field::subject, 2},
    {"Date", Field::date, 0},       {"Posted", Field::date, 0},  {"Time", Field::date, 0},
    {"Datum", Field::date, 1},      {"\xC3\xA0", Field::to, 1},
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

struct Found {
  const Label* label = nullptr;
  size_t start = 0;  // of the label
  size_t value = 0;  // of the text after its colon and blanks
};

// The label at `at` ("From:", "From    :", "[From]", "[From]:"), if one is there.
std::optional<Found> labelAt(std::string_view line, size_t at) {
  const bool bracketed = line[at] == '[';
  const size_t word = at + (bracketed ? 1 : 0);
  for (const Label& l : kLabels) {
    if (line.size() - word < l.word.size() || !equalIgnoringAsciiCase(line.substr(word, l.word.size()), l.word))
      continue;
    size_t i = word + l.word.size();
    if (bracketed) {
      if (i >= line.size() || line[i] != ']') continue;
      ++i;
      size_t colon = i;
      while (colon < line.size() && isBlank(line[colon])) ++colon;
      if (colon < line.size() && line[colon] == ':') i = colon + 1;
    } else {
      while (i < line.size() && isBlank(line[i])) ++i;
      if (i >= line.size() || line[i] != ':') continue;
      ++i;
    }
    while (i < line.size() && isBlank(line[i])) ++i;
    return Found{&l, at, i};
  }
  return std::nullopt;
}

// The labels of a line in order: at its start, or after two blanks.
std::vector<Found> labelsOf(std::string_view line) {
  std::vector<Found> found;
  size_t i = 0;
  // ">From :": a line quoted as an mbox quotes one.
  while (i < line.size() && (isBlank(line[i]) || line[i] == '>')) ++i;
  for (bool first = true; i < line.size(); first = false) {
    if (first || (i >= 2 && isBlank(line[i - 1]) && isBlank(line[i - 2]))) {
      if (std::optional<Found> f = labelAt(line, i)) {
        found.push_back(*f);
        i = f->value;
        continue;
      }
    }
    ++i;
  }
  return found;
}

std::string trimmed(std::string_view text) {
  size_t a = 0, b = text.size();
  while (a < b && isBlank(text[a])) ++a;
  while (b > a && isBlank(text[b - 1])) --b;
  std::string out(text.substr(a, b - a));
  for (char& c : out)
    if (uint8_t(c) < 0x20 || c == 0x7F) c = ' ';
  return out;
}

}  // namespace

MessageHeaders findMessageHeaders(std::span<const std::string> lines, DateOrder order) {
  MessageHeaders h;
  std::array<int, 4> ranks = {99, 99, 99, 99};
  bool anyLabel = false;
  size_t headerLines = 0;
  std::optional<CivilTime> labelledDate, labelledTime;
  int dateAsWrittenRank = 99;
  for (const std::string& line : lines) {
    if (headerLines == kHeaderLinesAtMost || (anyLabel && trimmed(line).empty())) break;
    ++headerLines;
    const std::vector<Found> found = labelsOf(line);
    for (size_t k = 0; k < found.size(); ++k) {
      anyLabel = true;
      const Found& f = found[k];
      const size_t end = k + 1 < found.size() ? found[k + 1].start : line.size();
      const std::string value = trimmed(std::string_view(line).substr(f.value, end - f.value));
      const auto field = size_t(f.label->field);
      if (value.empty()) continue;
      if (f.label->field == Field::date) {
        const std::optional<CivilTime> date = parseBoardDate(value, order);
        // "Date: 04-02-90  Time: 12:26": a time alone, for a date written without one.
        if (const std::optional<CivilTime> time = date ? std::nullopt : parseBoardTime(value)) {
          if (!labelledTime) labelledTime = time;
          continue;
        }
        if (f.label->rank >= ranks[field]) continue;
        if (f.label->rank < dateAsWrittenRank) h.dateAsWritten = value, dateAsWrittenRank = f.label->rank;
        if (!date) continue;
        labelledDate = date;
      } else {
        if (f.label->rank >= ranks[field]) continue;
        (f.label->field == Field::from ? h.from : f.label->field == Field::to ? h.to : h.subject) = value;
        (f.label->field == Field::from ? h.fromAt : f.label->field == Field::to ? h.toAt : h.subjectAt) =
            HeaderAt{headerLines, f.value};
      }
      ranks[field] = f.label->rank;
    }
  }
  h.date = labelledDate;
  h.origin = originAddressOf(lines);
  // A date label that gives no date with its year wins over dates elsewhere.
  for (size_t i = 0; i < headerLines && !h.date && h.dateAsWritten.empty(); ++i) h.date = parseBoardDate(lines[i], order);
  if (h.date && labelledTime && h.date->hour == 0 && h.date->minute == 0 && h.date->second == 0)
    h.date->hour = labelledTime->hour, h.date->minute = labelledTime->minute, h.date->second = labelledTime->second;
  return h;
}

DateOrder dateOrderOfCapture(TextFile& file) {
  std::string head;
  std::string_view line;
  while (head.size() < kEncodingProbeBytes && file.read(line, kEncodingProbeBytes) != LineRead::none) {
    head.append(line);
    head += '\n';
  }
  file.seek(1);
  return dateOrderIn(head);
}

}  // namespace ms
