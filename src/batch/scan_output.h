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

void writeUnitJson(std::ostream& out, std::string_view file, const ShownUnit& unit);
void writeCounts(std::ostream& out, std::string_view file, const PassCounters& counters, bool json);

// A JSON string: UTF-8 passes, other bytes and control characters are escaped.
std::string jsonString(std::string_view bytes);

}  // namespace ms
