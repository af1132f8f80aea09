#include "batch/scan_output.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/unicode_text.h"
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

constexpr char32_t kNoGlyphShown = 0x25A0;

// A line of a single-byte page as UTF-8: ASCII and its control bytes as code page
// 437 shows them, so that none acts on a terminal; a C1 control and a byte the page
// gives no character as the replacement glyph.
std::string pageLineGlyphs(const std::string& line, const CellAlphabet& alphabet) {
  std::u32string characters;
  lineCharacters(line, {}, alphabet, characters);
  std::string out;
  out.reserve(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    const auto byte = uint8_t(line[i]);
    const char32_t c = characters[i];
    if (byte < 0x80) out += cp437ToUtf8(byte);
    else appendUtf8(out, c == kNoCharacter || (c >= 0x80 && c < 0xA0) ? kNoGlyphShown : c);
  }
  return out;
}

// A character a mail reader shows as text: no C1 control, no line or paragraph
// separator (which some readers take for the end of a line).
bool mailText(char32_t c) { return c >= 0xA0 && c != 0x2028 && c != 0x2029; }

// A decoded UTF-8 line as UTF-8: each cell as its code page 437 glyph, but a cell that
// stands for a character code page 437 lacks as that character, when a terminal
// draws it in one column (as the screen does), or for a mail reader when it is text;
// the replacement glyph otherwise.
std::string utf8LineGlyphs(const std::string& line, const std::u32string& originals, GlyphReader reader) {
  std::string out;
  out.reserve(line.size());
  size_t next = 0;
  for (const char cell : line) {
    const char32_t original = keepsOriginal(cell) && next < originals.size() ? originals[next++] : 0;
    const bool shown = original >= 0x80 && original < kRawByte &&
                       (reader == GlyphReader::terminal ? drawnInOneColumn(original) : mailText(original));
    if (cell == kReplacementGlyph && shown)
      appendUtf8(out, original);
    else
      out += cp437ToUtf8(uint8_t(cell));
  }
  return out;
}

}  // namespace

std::string lineGlyphs(const ShownUnit& unit, int i, GlyphReader reader) {
  const std::string& line = unit.slot.lines[i];
  switch (unit.alphabet.encoding) {
    case TextEncoding::cp437: return cp437ToUtf8(line);
    case TextEncoding::utf8: return utf8LineGlyphs(line, unit.slot.originals[size_t(i)], reader);
    default: return pageLineGlyphs(line, unit.alphabet);
  }
}

void writeMessage(std::ostream& out, const ShownUnit& unit, bool glyphs) {
  for (int i = 1; i <= unit.lineCount; ++i) {
    const std::string& line = unit.slot.lines[i];
    const TextEncoding encoding = unit.alphabet.encoding;
    if (glyphs) {
      out << lineGlyphs(unit, i, GlyphReader::terminal) << '\n';
    } else if (decodes(encoding)) {
      out << fileBytesOf(line, unit.slot.originals[size_t(i)]) << "\r\n";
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
