#pragma once
// What the first kEncodingProbeBytes of a file say of it: its character set when none
// is named, and the signs that it is read wrong (a few bytes that are no UTF-8, a
// named set that it plainly is not, a packed or binary file instead of text).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "state/text_encoding.h"

namespace ms {

struct EncodingProbe {
  // UTF-8 when it holds multi-byte sequences and nearly all its bytes above ASCII are
  // in them (each other one is then a character of its own that is no letter);
  // code page 437 otherwise.
  TextEncoding detected = TextEncoding::cp437;
  int64_t multiByte = 0;       // valid multi-byte sequences
  int64_t badBytes = 0;        // bytes above ASCII in none
  int64_t firstBadAt = -1;     // 0-based offset of the first of them
  uint8_t firstBad = 0;
  int64_t nulBytes = 0;
  int64_t binaryControls = 0;  // control bytes no capture holds (all but TAB, LF, FF, CR, ESC and the like)
  size_t probed = 0;
  std::string_view packedBy;   // "gzip", "zip", "bzip2", "xz" or "zstd" by its first bytes
};

// `cutAtEnd`: the probe is the head of a longer file, and a sequence cut by its end
// counts as valid.
EncodingProbe probeEncoding(std::string_view probe, bool cutAtEnd);

// The probe of the file at `hostPath`; that of an empty file when it cannot be read
// or is no regular file.
EncodingProbe probeFileEncoding(const std::string& hostPath);
// The same for the open file `fd` (a copy that has no name); its offset stays.
EncodingProbe probeOpenFileEncoding(int fd);

// Whether the file is no text: packed, a tenth of it NUL bytes (UTF-16 among them),
// or one byte in twenty a control that no capture holds.
inline bool isBinary(const EncodingProbe& p) {
  return !p.packedBy.empty() || p.nulBytes * 10 > int64_t(p.probed) ||
         (p.nulBytes + p.binaryControls) * 20 > int64_t(p.probed);
}

}  // namespace ms
