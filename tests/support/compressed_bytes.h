#pragma once
// Text compressed in memory as each tool writes it, for the tests of the reader of
// compressed captures.

#include <string>
#include <string_view>

#include "platform/compressed_file.h"

namespace ms::testing {

// `text` as one member (gzip), stream (bzip2, xz) or frame (zstd) of `kind`.
std::string compressed(std::string_view text, Compression kind);

}  // namespace ms::testing
