#include "batch/message_headers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/ascii.h"
#include "scan/text_decoding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The bytes a label's word begins with, in upper case: most places of a line begin none.
constexpr std::array<bool, 256> kLabelStarts = [] {
  std::array<bool, 256> starts{};
  for (const Label& l : kLabels) starts[uint8_t(upperAscii(l.word[0]))] = true;
  return starts;
}();

// The label at `at` ("From:", "From    :", "[From]", "[From]:"), if one is there.
std::optional<Found> labelAt(std::string_view line, size_t at) {
  const bool bracketed = line[at] == '[';
  const size_t word = at + (bracketed ? 1 : 0);
  if (word >= line.size() || !kLabelStarts[uint8_t(upperAscii(line[word]))]) return std::nullopt;
  const char first = upperAscii(line[word]);
  for (const Label& l : kLabels) {
    if (upperAscii(l.word[0]) != first || line.size() - word < l.word.size() ||
        !equalIgnoringAsciiCase(line.substr(word, l.word.size()), l.word))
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

#if defined(__SSE2__)
inline __m128i blanksOf16(const char* s) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  return _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\t')));
}
#endif

// The first place from `i` on that follows two blanks, or the line's end: sixteen
// places at a time, as most of a line has no two blanks together.
size_t nextAfterTwoBlanks(std::string_view line, size_t i) {
  i = std::max<size_t>(i, 2);
#if defined(__SSE2__)
  for (; i + 16 <= line.size(); i += 16) {
    const char* s = line.data() + i;
    const auto both = uint32_t(_mm_movemask_epi8(_mm_and_si128(blanksOf16(s - 2), blanksOf16(s - 1))));
    if (both != 0) return i + size_t(std::countr_zero(both));
  }
  // The last places, fewer than sixteen, from a copy padded with bytes that are no blank.
  if (i < line.size()) {
    char rest[32] = {};
    std::memcpy(rest, line.data() + i - 2, line.size() - i + 2);
    const uint32_t places = (uint32_t(1) << (line.size() - i)) - 1;
    const auto both = uint32_t(_mm_movemask_epi8(_mm_and_si128(blanksOf16(rest), blanksOf16(rest + 1)))) & places;
    return both != 0 ? i + size_t(std::countr_zero(both)) : line.size();
  }
#endif
  for (; i < line.size(); ++i)
    if (isBlank(line[i - 1]) && isBlank(line[i - 2])) return i;
  return line.size();
}

// The labels of a line in order: at its start, or after two blanks.
void labelsOf(std::string_view line, std::vector<Found>& found) {
  found.clear();
  size_t i = 0;
  // ">From :": a line quoted as an mbox quotes one.
  while (i < line.size() && (isBlank(line[i]) || line[i] == '>')) ++i;
  for (bool first = true; i < line.size(); first = false) {
    if (!first && (i = nextAfterTwoBlanks(line, i)) == line.size()) break;
    if (std::optional<Found> f = labelAt(line, i)) {
      found.push_back(*f);
      i = f->value;
    } else {
      ++i;
    }
  }
}

bool blankLine(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

std::string trimmed(std::string_view text) {
  size_t a = 0, b = text.size();
  while (a < b && isBlank(text[a])) ++a;
  while (b > a && isBlank(text[b - 1])) --b;
  std::string out(text.substr(a, b - a));
  for (char& c : out) c = uint8_t(c) < 0x20 || c == 0x7F ? ' ' : c;
  return out;
}

}  // namespace

MessageHeaders headersOfFirstLines(std::span<const std::string_view> lines, DateOrder order) {
  MessageHeaders h;
  thread_local std::vector<Found> found;
  std::array<int, 4> ranks = {99, 99, 99, 99};
  bool anyLabel = false;
  size_t headerLines = 0;
  std::optional<CivilTime> labelledDate, labelledTime;
  int dateAsWrittenRank = 99;
  for (const std::string_view line : lines) {
    if (headerLines == kHeaderLinesAtMost || (anyLabel && blankLine(line))) break;
    ++headerLines;
    labelsOf(line, found);
    for (size_t k = 0; k < found.size(); ++k) {
      anyLabel = true;
      const Found& f = found[k];
      const size_t end = k + 1 < found.size() ? found[k + 1].start : line.size();
      std::string value = trimmed(std::string_view(line).substr(f.value, end - f.value));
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
        (f.label->field == Field::from ? h.from : f.label->field == Field::to ? h.to : h.subject) = std::move(value);
        (f.label->field == Field::from ? h.fromAt : f.label->field == Field::to ? h.toAt : h.subjectAt) =
            HeaderAt{headerLines, f.value};
      }
      ranks[field] = f.label->rank;
    }
  }
  h.date = labelledDate;
  // A date label that gives no date with its year wins over dates elsewhere.
  for (size_t i = 0; i < headerLines && !h.date && h.dateAsWritten.empty(); ++i) h.date = parseBoardDate(lines[i], order);
  if (h.date && labelledTime && h.date->hour == 0 && h.date->minute == 0 && h.date->second == 0)
    h.date->hour = labelledTime->hour, h.date->minute = labelledTime->minute, h.date->second = labelledTime->second;
  return h;
}

MessageHeaders findMessageHeaders(std::span<const std::string> lines, DateOrder order) {
  std::array<std::string_view, kHeaderLinesAtMost> first;
  const size_t count = std::min(lines.size(), kHeaderLinesAtMost);
  std::copy_n(lines.begin(), count, first.begin());
  MessageHeaders h = headersOfFirstLines(std::span(first.data(), count), order);
  h.origin = originAddressOf(lines);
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
