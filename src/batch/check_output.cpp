/*
 * Writes findings and capture figures, as text or as one JSON object a line. The flag comes with
 * each call, so a caller must pass the same one throughout to keep its output in one form.
 */
#include "batch/check_output.h"

#include "batch/scan_output.h"
#include "platform/printable_name.h"

namespace ms {

// A character, not a "literal", before the string: GCC 12 warns falsely (-Wrestrict) on that.
std::string inQuotes(std::string_view text) { return '"' + printableName(text) + '"'; }

void writeFinding(std::ostream& out, const Finding& f, bool json) {
  if (json) {
    out << "{\"file\":" << jsonString(f.file) << ",\"line\":" << f.line << ",\"problem\":" << jsonString(f.problem)
        << ",\"remedy\":" << jsonString(f.remedy) << "}\n";
    return;
  }
  out << printableName(f.file) << ':';
  if (f.line > 0) out << f.line << ':';
  out << ' ' << f.problem << "; " << f.remedy << '\n';
}

// JSON has the same fields for each capture; the text drops the last-line count with NoEcho on,
// when that marker is not used.
void writeCaptureSummary(std::ostream& out, const CaptureSummary& s, bool json) {
  const CaptureFigures& c = s.figures;
  if (json) {
    out << "{\"capture\":" << jsonString(s.file) << ",\"format\":" << s.profile << ",\"why\":" << jsonString(s.why)
        << ",\"noecho\":" << (s.noEcho ? "true" : "false") << ",\"messages\":" << c.messages
        << ",\"overflows\":" << c.overflows << ",\"withoutLastLine\":" << c.withoutLastLine
        << ",\"markersInside\":" << c.markersInside << ",\"lastLinesThatBegin\":" << c.lastLinesThatBegin << "}\n";
    return;
  }
  out << printableName(s.file) << ": format " << s.profile << ", " << s.why << (s.noEcho ? ", NoEcho on" : "")
      << "\n    messages found: " << c.messages << "\n    overflows (units of 238 lines): " << c.overflows
      << (s.noEcho ? "" : "\n    messages without the last-line marker: " + std::to_string(c.withoutLastLine))
      << "\n    first-line markers inside a message: " << c.markersInside << '\n';
}

}  // namespace ms
