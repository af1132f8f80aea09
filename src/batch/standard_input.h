#pragma once
// "-" among mailsift-scan's files: standard input, read to its end into a scratch
// file under $TMPDIR (default /tmp) that has no name, so that a pipe goes through
// the same reader as any file and nothing is left behind.

#include <stdexcept>
#include <string>

#include "batch/scan_options.h"
#include "state/text_encoding.h"
#include "text/text_file.h"

namespace ms {

constexpr const char* kStandardInputName = "-";

// The usage error of "-" in `o`, or empty: it has no extension to choose a message
// format by, so it needs --profile, and it can be read only once.
std::string standardInputUsageError(const ScanOptions& o);

// Standard input could not be taken: closed, unreadable, or no room for its copy
// under TMPDIR. what() is the whole note, the directory and the system's reason in it.
struct StandardInputUnusable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Copies `fd` (-1: closed) to its end into the scratch file and opens that; returns
// the encoding to read it in, `named` or, for detect, told by its bytes as a file's
// is. Throws StandardInputUnusable when the copy cannot be made.
TextEncoding openStandardInput(TextFile& file, int fd, TextEncoding named);

}  // namespace ms
