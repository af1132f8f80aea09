#pragma once
// What mailsift-scan writes of each file, chosen once for the run from the options and
// the terminal: the messages, their JSON, an mbox, a list of them, or their counts.

#include <functional>
#include <ostream>
#include <string>
#include <variant>

#include "batch/batch_scan.h"
#include "batch/list_output.h"
#include "batch/piece_scan.h"
#include "batch/scan_cli.h"
#include "batch/scan_options.h"
#include "text/text_file.h"

namespace ms {

// Thrown from a write that did not go out whole: the run stops there.
struct OutputFailed {};
void requireWritten(std::ostream& out);

struct MessagesOutput {
  bool glyphs = false;    // as on a terminal, else in the capture's own bytes
  std::string hitColors;  // SGR parameters, or empty
};
struct JsonOutput {};
struct MboxOutput {};
struct ListOutput {
  ListForm form = ListForm::tabs;
  ListLayout layout;
  std::string hitColors;  // of the columns and the tabs; JSON is never coloured
};
struct CountsOutput {
  bool json = false;
};
using OutputMode = std::variant<MessagesOutput, JsonOutput, MboxOutput, ListOutput, CountsOutput>;

OutputMode outputModeFor(const ScanOptions& o, const ScanTerminal& terminal);

// What comes before the first file: the list's heading, on a terminal.
void writeRunHeading(std::ostream& out, const OutputMode& mode);

// One file's output in the mode.
struct FileOutput {
  ShownUnitSinkFor shownOn;  // the units shown onto the output, or a piece's own; empty: none written
  std::function<void(std::ostream& out, const PassCounters& counters)> afterPass;  // the counts
  bool inPieces = true;  // a list numbers the units of the whole file, which a later piece does not know
  ShownLines shownLines = ShownLines::copied;  // how shownOn's sinks read the lines
};

// `path` is the file as named, `shownName` as the terminal shows it; both outlive the
// output. Throws DosError where the mode reads the file first (a list's or an mbox's
// order of dates).
FileOutput fileOutputFor(const OutputMode& mode, const std::string& path, const std::string& shownName,
                         std::ostream& out, TextFile& file);

}  // namespace ms
