#pragma once
// The notes on stderr for a capture that is being read wrong by what its first bytes
// say: a set chosen by its bytes or named that it plainly is not, or no text at all.

#include <string>

#include "scan/encoding_probe.h"
#include "state/settings.h"

namespace ms {

// With `named` the set the run or the format named (detect for none), a note when the
// capture is read in a set its bytes gainsay, or empty: bytes that are no UTF-8 made
// it code page 437 among UTF-8 characters, or valid UTF-8 is read in a single-byte set
// by name. A binary file gets none: binaryNote tells it.
std::string encodingNote(const EncodingProbe& probe, const Settings& named);

// When a pass found no message in a packed or binary file: what it is, and for a
// packed one the line that reads it unpacked with format `profile`. Empty otherwise.
std::string binaryNote(const std::string& path, const EncodingProbe& probe, int profile);

}  // namespace ms
