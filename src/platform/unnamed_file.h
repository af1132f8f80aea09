#pragma once
// Scratch files that no directory lists, from the start: whatever ends the program,
// a signal or a kill -9 included, leaves nothing behind.

#include <string>

#include "platform/unique_fd.h"

namespace ms {

// $TMPDIR, or /tmp.
std::string scratchDirectory();
// A new file for reading and writing in `directory`, with no name: by O_TMPFILE
// where the file system has it, else made and its name removed at once. Not valid,
// errno telling why, when it cannot be made.
UniqueFd openUnnamedFile(const std::string& directory);

}  // namespace ms
