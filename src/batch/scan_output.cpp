#include "batch/scan_output.h"

#include <cstdio>

#include "platform/cp437.h"
#include "scan/text_decoding.h"

namespace ms {
namespace {

// Length of the valid UTF-8 sequence at s[i], or 0.
size_t utf8Length(std::string_view s, size_t i) {
  const auto b = uint8_t(s[i]);
  const size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((uint8_t(s[i + k]) >> 6) != 2) return 0;
  return n;
}

}  // namespace

void writeMessage(std::ostream& out, const ShownUnit& unit, bool glyphs) {
  for (int i = 1; i <= unit.lineCount; ++i) {
    const std::string& line = unit.slot.lines[i];
    if (glyphs) {
      out << cp437ToUtf8(line) << '\n';
    } else if (decodes(unit.encoding)) {
      out << fileBytesOf(line, unit.slot.originals[size_t(i)], unit.encoding) << "\r\n";
    } else {
      out.write(line.data(), std::streamsize(line.size()));
      out << "\r\n";
    }
  }
  out << (glyphs ? "\n" : "\n\n\n\n\r\n");
}

std::string jsonString(std::string_view s) {
  std::string j = "\"";
  for (size_t i = 0; i < s.size();) {
    const auto b = uint8_t(s[i]);
    const size_t n = utf8Length(s, i);
    if (b == '"' || b == '\\') {
      j += '\\';
      j += char(b);
    } else if (b >= 0x20 && b != 0x7F && n > 0) {
      j.append(s.substr(i, n));
      i += n;
      continue;
    } else {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", b);
      j += esc;
    }
    ++i;
  }
  return j + "\"";
}

void writeUnitJson(std::ostream& out, std::string_view file, const ShownUnit& unit) {
  out << "{\"file\":" << jsonString(file) << ",\"start\":" << unit.messageStart << ",\"lines\":" << unit.lineCount
      << ",\"hits\":[";
  bool first = true;
  for (const Hit& h : unit.slot.hits) {
    out << (first ? "" : ",") << '[' << h.line << ',' << h.column << ',' << h.length << ']';
    first = false;
  }
  out << "]}\n";
}

void writeCounts(std::ostream& out, std::string_view file, const PassCounters& c, bool json) {
  if (json)
    out << "{\"file\":" << jsonString(file) << ",\"messagesProcessed\":" << c.messagesProcessed
        << ",\"namesFound\":" << c.namesFound << "}\n";
  else
    out << file << ": " << c.messagesProcessed << " messages processed, " << c.namesFound << " names found\n";
}

}  // namespace ms
