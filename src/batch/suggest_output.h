#pragma once
// mailsift-scan --suggest: the proposals for each capture named, as text to read and
// paste (each block as its four lines, flush left, its evidence indented below it) or,
// with --json, one object a proposal in rank order.

#include <ostream>

#include "batch/scan_cli.h"
#include "batch/scan_options.h"
#include "batch/suggest_format.h"

namespace ms {

void writeSuggestions(std::ostream& out, const std::string& shownName, const FormatSuggestions& s);
void writeSuggestionsJson(std::ostream& out, const std::string& file, const FormatSuggestions& s);

// Exit status: 0 a proposal for every capture; 1 a capture without any, or one that
// could not be read; 2 a usage error (standard input, --count).
int runSuggest(const ScanOptions& o, std::ostream& out, std::ostream& err, const ScanTerminal& terminal);

}  // namespace ms
