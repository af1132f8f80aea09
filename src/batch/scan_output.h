#pragma once
// What mailsift-scan writes: messages in the add-to format (or as glyphs on a
// terminal), JSON lines, counts, and a progress line.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "batch/batch_scan.h"

namespace ms {

// The lines in the file's own bytes with CR LF, then LF LF LF LF CR LF: the add-to
// files' form. As glyphs (for a terminal) every character is its code page 437 glyph
// in UTF-8 and lines end in LF, so no byte of a message acts as a control sequence.
// With `hitColors` (SGR parameters) each hit is marked in them (batch/hit_colors.h).
void writeMessage(std::ostream& out, const ShownUnit& unit, bool glyphs, std::string_view hitColors = {});

// Who reads the glyphs: a terminal (a character it draws in more or less than one
// column becomes the replacement glyph) or a mail reader (every character that is
// text stays itself).
enum class GlyphReader { terminal, mail };
// Appends line i of the unit as UTF-8 glyphs: the characters of its encoding as themselves,
// code page 437's and every control byte as code page 437's glyphs, so that no byte
// acts as a control code.
void appendLineGlyphs(std::string& out, const ShownUnit& unit, int i, GlyphReader reader);

void writeUnitJson(std::ostream& out, std::string_view file, const ShownUnit& unit);
void writeCounts(std::ostream& out, std::string_view file, const PassCounters& counters, bool json);

// A JSON string: UTF-8 passes, other bytes and control characters are escaped.
std::string jsonString(std::string_view bytes);

}  // namespace ms
