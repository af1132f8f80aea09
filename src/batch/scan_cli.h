#pragma once
// mailsift-scan: the reading pass of the program for scripts and pipelines. It reads
// the configuration, runs one pass over each download file named and writes the
// qualifying messages in the add-to format, their counts, or JSON lines.

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "batch/hit_colors.h"
#include "scan/reader.h"

namespace ms {

struct ScanTerminal {
  bool stdoutIsTerminal = false;  // messages are then shown as code page 437 glyphs
  bool stderrIsTerminal = false;  // a progress line for large files
  int64_t progressFrom = int64_t(64) << 20;  // the size from which a file is large
  int inputFd = 0;  // what "-" reads; -1: standard input is closed
  ColorEnvironment colors = {};  // whether hits are coloured on the terminal, and how
  int columns = 80;  // the width of the terminal standard output is
  // lineByLine reads every unit line by line, for tests that hold the walk in the
  // block against it.
  UnitReading unitReading = UnitReading::inBlock;
};

// Exit status: 0 every file was read or skipped as no download file (the configuration
// itself, an extension no profile names) and at least one was read; 1 a download file
// could not be read, none was, or the output could not be written (the pass stops at
// the first failed write); 2 a usage error or a configuration that is missing or
// badly formed. `outputFailure`, when given, tells the errno of a failed write to `out`.
int runScanCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const ScanTerminal& terminal, const std::string& version,
               const std::function<int()>& outputFailure = {});

}  // namespace ms
