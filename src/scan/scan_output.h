#pragma once
// What mailsift-scan writes: messages in the add-to format (or as glyphs on a
// terminal), JSON lines, counts, and a progress line.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "scan/batch_scan.h"

namespace ms {

// The lines with CR LF, then LF LF LF LF CR LF: the add-to files' form. On a terminal
// every byte is its code page 437 glyph and lines end in LF, so no byte of a message
// acts as a control sequence.
void writeMessage(std::ostream& out, const ShownUnit& unit, bool toTerminal);

void writeUnitJson(std::ostream& out, std::string_view file, const ShownUnit& unit);
void writeCounts(std::ostream& out, std::string_view file, const PassCounters& counters, bool json);

// A JSON string: UTF-8 passes, other bytes and control characters are escaped.
std::string jsonString(std::string_view bytes);
// A file name for a message on a terminal: printable ASCII, others as "?".
std::string printableName(std::string_view name);

}  // namespace ms
