#pragma once
// A download file named on the command line that cannot be read, or that no message
// format reads, is refused before the screen starts: chosen on the screen, it would
// only fail or beep at Enter.

#include <string>

#include "app/command_line.h"

namespace ms {

// Why the file `start` names cannot be read, as one line for stderr, or empty: it can
// be opened and has a format, or --profile chose one, or no file is named, or the
// configuration cannot be read (the screen then says so in its own way).
std::string startFileRefusal(const StartOptions& start);

}  // namespace ms
