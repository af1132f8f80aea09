#pragma once
// What mailsift-scan --check writes: one finding a line, "FILE:LINE: what is wrong;
// what to do", and a block of figures for each capture; or with --json one object a
// line of either.

#include <ostream>
#include <string>
#include <string_view>

#include "batch/check_capture.h"
#include "batch/check_finding.h"

namespace ms {

// A capture as the check read it: its format and why, and what the reader made of it.
struct CaptureSummary {
  std::string file;
  int profile = 0;
  std::string why;  // "extension MSG of format 1 (MAILSIFT.DAT:1)", "--profile 2"
  bool noEcho = false;
  CaptureFigures figures;
};

// `text` between double quotes, printable.
std::string inQuotes(std::string_view text);

void writeFinding(std::ostream& out, const Finding& finding, bool json);
void writeCaptureSummary(std::ostream& out, const CaptureSummary& summary, bool json);

}  // namespace ms
