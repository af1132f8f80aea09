#include "scan/encoding_probe.h"


#include "platform/compressed_file.h"
#include "platform/dos_error.h"
#include "platform/files.h"
#include "platform/utf8.h"
#include "scan/text_decoding.h"

namespace ms {
namespace {

// One byte no UTF-8 sequence takes in twenty that one does is a slip of the capture
// (a line typed in another set); more is another character set.
constexpr int64_t kValidPerBadByte = 20;

std::string_view packerOf(std::string_view head) {
  const Compression kind = compressionOf(head);
  return kind == Compression::none ? std::string_view() : compressionName(kind);
}

// BEL, BS, TAB, LF, FF, CR, Ctrl-Z and ESC: what a terminal session writes.
constexpr bool textControl(uint8_t b) { return (b >= 7 && b <= 10) || b == 12 || b == 13 || b == 26 || b == 27; }

}  // namespace

EncodingProbe probeEncoding(std::string_view s, bool cutAtEnd) {
  EncodingProbe p;
  p.probed = s.size();
  p.packedBy = packerOf(s);
  for (size_t i = 0; i < s.size();) {
    const auto b = uint8_t(s[i]);
    if (b < 0x80) {
      p.nulBytes += b == 0;
      p.binaryControls += b != 0 && b < 0x20 && !textControl(b);
      ++i;
      continue;
    }
    const auto n = size_t(utf8SequenceLength(b));
    const size_t valid = n == 0 ? 0 : utf8WellFormedBytes(s, i);
    if (n != 0 && (valid == n || (cutAtEnd && i + valid == s.size()))) {
      ++p.multiByte;
      i += valid;
      continue;
    }
    if (p.badBytes++ == 0) p.firstBadAt = int64_t(i), p.firstBad = b;
    ++i;
  }
  if (p.multiByte > 0 && p.badBytes * kValidPerBadByte <= p.multiByte) p.detected = TextEncoding::utf8;
  return p;
}

namespace {

// `start`: up to one byte past kEncodingProbeBytes of a file, which tells whether the
// probe is the head of a longer file.
EncodingProbe probeOfStart(std::string start) {
  const bool cut = start.size() > kEncodingProbeBytes;
  if (cut) start.resize(kEncodingProbeBytes);
  return probeEncoding(start, cut);
}

}  // namespace

EncodingProbe probeFileEncoding(const std::string& hostPath) {
  try {
    return probeOfStart(readHostTextStart(hostPath, kEncodingProbeBytes + 1));
  } catch (const DosError&) {
    return {};
  }
}

EncodingProbe probeOpenFileEncoding(int fd) {
  try {
    return probeOfStart(readOpenTextStart(fd, kEncodingProbeBytes + 1, "(an open file)"));
  } catch (const DosError&) {
    return {};
  }
}

}  // namespace ms
