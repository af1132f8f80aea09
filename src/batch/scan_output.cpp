#include "batch/scan_output.h"

#include <algorithm>
#include <cstdio>

#include "batch/hit_colors.h"
#include "platform/cp437.h"
#include "platform/unicode_text.h"
#include "scan/line_wrapping.h"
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
void appendPageLineGlyphs(std::string& out, std::string_view line, const CellAlphabet& alphabet) {
  thread_local std::u32string characters;
  characters.clear();
  lineCharacters(line, {}, alphabet, characters);
  for (size_t i = 0; i < line.size(); ++i) {
    const auto byte = uint8_t(line[i]);
    const char32_t c = characters[i];
    if (byte < 0x80) appendUtf8(out, cp437ToUnicode(byte));
    else appendUtf8(out, c == kNoCharacter || (c >= 0x80 && c < 0xA0) ? kNoGlyphShown : c);
  }
}

// A character a mail reader shows as text: no C1 control, no line or paragraph
// separator (which some readers take for the end of a line).
bool mailText(char32_t c) { return c >= 0xA0 && c != 0x2028 && c != 0x2029; }

// A decoded UTF-8 line as UTF-8: each cell as its code page 437 glyph, but a cell that
// stands for a character code page 437 lacks as that character, when a terminal
// draws it in one column (as the screen does), or for a mail reader when it is text;
// the replacement glyph otherwise.
void appendUtf8LineGlyphs(std::string& out, std::string_view line, std::u32string_view originals,
                          GlyphReader reader) {
  size_t next = 0;
  for (const char cell : line) {
    const char32_t original = keepsOriginal(cell) && next < originals.size() ? originals[next++] : 0;
    const bool shown = original >= 0x80 && original < kRawByte &&
                       (reader == GlyphReader::terminal ? drawnInOneColumn(original) : mailText(original));
    if (cell == kReplacementGlyph && shown)
      appendUtf8(out, original);
    else
      appendUtf8(out, cp437ToUnicode(uint8_t(cell)));
  }
}

void appendCellGlyphs(std::string& out, std::string_view cells, std::u32string_view originals,
                      const CellAlphabet& alphabet, GlyphReader reader) {
  switch (alphabet.encoding) {
    case TextEncoding::cp437: return appendCp437AsUtf8(out, cells);
    case TextEncoding::utf8: return appendUtf8LineGlyphs(out, cells, originals, reader);
    default: return appendPageLineGlyphs(out, cells, alphabet);
  }
}

// The file's own bytes of a message for a terminal, next to the marks of its hits: a
// control byte as its code page 437 glyph, a C1 control as the replacement glyph, so
// that only the marks act on the terminal. A C1 control is two bytes in UTF-8, which a
// UTF-8 terminal reads in the bytes of any capture, or one Latin-1 byte.
std::string quietBytes(std::string_view bytes, TextEncoding encoding) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = uint8_t(bytes[i]);
    const auto next = i + 1 < bytes.size() ? uint8_t(bytes[i + 1]) : 0;
    if (b < 0x20 || b == 0x7F) {
      out += cp437ToUtf8(b);
    } else if (b == 0xC2 && next >= 0x80 && next < 0xA0) {
      appendUtf8(out, kNoGlyphShown);
      ++i;
    } else if (encoding == TextEncoding::latin1 && b >= 0x80 && b < 0xA0) {
      appendUtf8(out, kNoGlyphShown);
    } else {
      out += char(b);
    }
  }
  return out;
}

// Cells of a line, with the originals they take (of a UTF-8 capture), as written: as
// glyphs or in the file's own bytes; `quiet`, the bytes as quietBytes gives them.
void writeCells(std::ostream& out, std::string_view cells, std::u32string_view originals,
                const CellAlphabet& alphabet, bool glyphs, bool quiet) {
  const TextEncoding encoding = alphabet.encoding;
  if (glyphs) {
    thread_local std::string text;
    text.clear();
    appendCellGlyphs(text, cells, originals, alphabet, GlyphReader::terminal);
    out << text;
  } else if (decodes(encoding)) {
    out << (quiet ? quietBytes(fileBytesOf(cells, originals), encoding) : fileBytesOf(cells, originals));
  } else if (quiet) {
    out << quietBytes(cells, encoding);
  } else {
    out.write(cells.data(), std::streamsize(cells.size()));
  }
}

// A line with its hits (`hits` to `end`, all of the line) between `start` and kHitEnd.
// Each part of the line takes the originals of its own cells, so that a character
// after a hit is written as what it was. Hits that overlap (a name inside a longer
// one) are marked as one.
void writeMarkedLine(std::ostream& out, const ShownUnit& unit, int line, bool glyphs, const Hit* hits,
                     const Hit* end, const std::string& start) {
  const std::string_view cells = unit.slot.lines[size_t(line)];
  const std::u32string_view originals = unit.slot.originals[size_t(line)];
  const bool takesOriginals = decodes(unit.alphabet.encoding);
  size_t written = 0, originalsUsed = 0;
  const auto writeUpTo = [&](size_t to) {
    const std::string_view part = cells.substr(written, to - written);
    const size_t taken = takesOriginals ? size_t(std::count_if(part.begin(), part.end(), keepsOriginal)) : 0;
    writeCells(out, part, originals.substr(std::min(originalsUsed, originals.size()), taken), unit.alphabet, glyphs,
               true);
    originalsUsed += taken;
    written = to;
  };
  const auto writeMarked = [&](size_t from, size_t to) {
    if (to <= from) return;
    writeUpTo(from);
    out << start;
    writeUpTo(to);
    out << kHitEnd;
  };
  size_t markFrom = 0, markTo = 0;  // the cells marked next
  for (const Hit* h = hits; h != end; ++h) {
    if (h->column < 1 || h->length < 1 || size_t(h->column) > cells.size()) continue;
    const size_t from = size_t(h->column - 1), to = std::min(cells.size(), from + size_t(h->length));
    if (from < markTo) {
      markTo = std::max(markTo, to);
      continue;
    }
    writeMarked(markFrom, markTo);
    markFrom = from;
    markTo = to;
  }
  writeMarked(markFrom, markTo);
  writeUpTo(cells.size());
}

}  // namespace

void appendLineGlyphs(std::string& out, const ShownUnit& unit, int i, GlyphReader reader) {
  const LineInPlace line = shownLine(unit, i);
  if (line.tab) out.append(reading::kTabBlanks, ' ');
  appendCellGlyphs(out, line.text.substr(line.tab ? 1 : 0), unit.slot.originals[size_t(i)], unit.alphabet, reader);
}

void writeMessage(std::ostream& out, const ShownUnit& unit, bool glyphs, std::string_view hitColors) {
  const HitTable& hits = unit.slot.hits;
  const std::string start = hitColors.empty() || hits.empty() ? "" : hitStart(hitColors);
  // Coloured, the output is for a terminal, whatever the text: nothing of the capture
  // acts on it there, in a message with hits or without.
  const bool quiet = !hitColors.empty();
  size_t next = 0;  // the first hit on this line or a later one
  for (int i = 1; i <= unit.lineCount; ++i) {
    while (next < hits.size() && hits[next].line < i) ++next;
    size_t last = next;
    while (last < hits.size() && hits[last].line == i) ++last;
    if (start.empty() || last == next)
      writeCells(out, unit.slot.lines[size_t(i)], unit.slot.originals[size_t(i)], unit.alphabet, glyphs, quiet);
    else
      writeMarkedLine(out, unit, i, glyphs, hits.data() + next, hits.data() + last, start);
    out << (glyphs ? "\n" : "\r\n");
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
  out << "{\"file\":" << jsonString(file) << ",\"start\":" << unit.messageStart
      << ",\"firstLineByte\":" << unit.firstLineStart << ",\"lines\":" << unit.lineCount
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
