/*
 * Tells which header value, if any, a hit begins in. Byte offsets of the values found in a
 * message's first lines become cell positions, which are compared with a hit's line and column.
 * The keeper runs that whole path for each message, and the lines searched for headers must be the
 * ones used for placing them.
 */
#include "batch/hit_fields.h"

#include <algorithm>

#include "batch/scan_output.h"
#include "platform/utf8.h"

namespace ms {
namespace {

// The header lines are in the first lines; those after them hold no header.
constexpr size_t kLinesRead = kHeaderLinesAtMost;

// Characters of well-formed UTF-8: the bytes that begin one.
size_t characterCount(std::string_view utf8) {
  return size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
}

FieldPlace placeOf(const std::string& value, const HeaderAt& at, const std::vector<std::string>& lines) {
  if (value.empty() || at.line == 0 || at.line > lines.size()) return {};
  const std::string_view line = lines[at.line - 1];
  // With "É  To: Al" the value starts at byte 8 but cell 7, since É takes two bytes; its count is
  // 2.
  return {int(at.line), characterCount(line.substr(0, at.byte)), characterCount(value)};
}

bool holds(const FieldPlace& place, const Hit& hit) {
  // Columns are 1-based and cells 0-based: a value at cell 7 with count 2 holds columns 8 and 9.
  const auto first = size_t(std::max(0, hit.column - 1));
  return place.line == hit.line && first >= place.first && first < place.first + place.count;
}

}  // namespace

HeaderPlaces placesOf(const MessageHeaders& headers, const std::vector<std::string>& lines) {
  return {placeOf(headers.from, headers.fromAt, lines), placeOf(headers.to, headers.toAt, lines),
          placeOf(headers.subject, headers.subjectAt, lines)};
}

void headerLinesOf(const ShownUnit& unit, std::vector<std::string>& lines) {
  lines.resize(std::min(size_t(std::max(0, unit.lineCount)), kLinesRead));
  for (size_t i = 0; i < lines.size(); ++i) {
    // The caller may reuse the vector, and resizing keeps old text.
    lines[i].clear();
    appendLineGlyphs(lines[i], unit, int(i) + 1, GlyphReader::mail);
  }
}

MessageField fieldOfHit(const HeaderPlaces& places, const Hit& hit) {
  if (holds(places.from, hit)) return MessageField::from;
  if (holds(places.to, hit)) return MessageField::to;
  if (holds(places.subject, hit)) return MessageField::subject;
  return MessageField::body;
}

HitKeeper hitKeeperFor(FieldChoice choice) {
  if (choice.all()) return {};
  return [choice](const Slot& slot, int lineCount, const CellAlphabet& alphabet, std::vector<bool>& keep) {
    std::vector<std::string> lines;
    headerLinesOf({0, 0, slot, lineCount, alphabet}, lines);
    // The date order affects only the date, which is not used here.
    const HeaderPlaces places = placesOf(findMessageHeaders(lines, DateOrder::monthFirst), lines);
    // Flags are only cleared, so a hit already dropped stays dropped.
    for (size_t i = 0; i < slot.hits.size(); ++i)
      if (!choice.holds(fieldOfHit(places, slot.hits[i]))) keep[i] = false;
  };
}

}  // namespace ms
