#pragma once
// What stands at a host path where a regular file was wanted, in the words of a
// message, so that a pipe or a link loop is named as what it is and not as missing.

#include <string>

namespace ms {

// "is a directory", "is a FIFO, not a regular file" (a socket, a character or block
// device alike), or what looking through the path met ("too many levels of symbolic
// links", "permission denied", ...). Empty for a regular file (or a link to one) and
// for nothing there at all (no such file, or a part of the path that is no directory).
std::string notARegularFile(const std::string& host);

}  // namespace ms
