#pragma once
// mailsift-scan --check: the configuration checked by itself and against the
// captures named. It only reports; the program reads these files as they stand.

#include <ostream>

#include "batch/scan_options.h"
#include "config/configuration.h"

namespace ms {

// Writes the findings and each capture's figures to `out`; notes (a capture skipped
// as the configuration itself) to `err`. 0 when nothing is wrong, 1 with findings.
int runCheck(const ScanOptions& options, const Configuration& config, std::ostream& out, std::ostream& err);

}  // namespace ms
