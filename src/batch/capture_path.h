#pragma once
// A capture named that is no file at all: told as such, before its extension or its
// format is looked at.

#include <string>

namespace ms {

// "no such file" or "is a directory" for such a `path`; empty for anything else
// (standard input, a file, whatever opening it will tell of).
std::string whyNoCaptureAt(const std::string& path);

}  // namespace ms
