// The text-line reader against the line rule written out byte by byte: the same
// lines, starts and positions, for any bytes, block size, piece size and stop scan,
// read line by line or walked in the block between reads.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_file.h"
#include "platform/compressed_file.h"
#include "text/text_file.h"

using namespace ms;

namespace {

constexpr char kCr = 13, kLf = 10, kCtrlZ = 26;

struct Line {
  std::string text;
  int64_t start = 0;  // 1-based
  int64_t next = 0;   // the position after it
  bool operator==(const Line&) const = default;
};

// LF line ends when the first 64 KiB hold more LF that follow no CR than CR.
bool unixLineEnds(const std::string& f) {
  const size_t n = f.size() < 65536 ? f.size() : 65536;
  size_t crs = 0, loneLfs = 0;
  for (size_t i = 0; i < n; ++i) {
    if (f[i] == kCr) ++crs;
    if (f[i] == kLf && (i == 0 || f[i - 1] != kCr)) ++loneLfs;
  }
  return loneLfs > crs;
}

// The rule, one byte at a time: a CR ends the line and takes a LF right after it;
// a CR right after a LF of the line stays in it; NULs are dropped; the end or a
// Ctrl-Z ends the last line, and a Ctrl-Z inside the file is skipped as the error
// handler does. With LF line ends, a LF ends the line and CR is a byte as any other.
std::vector<Line> modelLines(const std::string& f) {
  const bool unix = unixLineEnds(f);
  std::vector<Line> lines;
  size_t i = 0;
  while (i < f.size()) {
    if (f[i] == kCtrlZ) {
      ++i;
      continue;
    }
    Line line;
    line.start = int64_t(i) + 1;
    const size_t begin = i;
    for (; i < f.size() && f[i] != kCtrlZ; ++i) {
      const char c = f[i];
      if (c == 0) continue;
      if (unix && c == kLf) {
        ++i;
        break;
      }
      if (!unix && c == kCr) {
        if (i > begin && f[i - 1] == kLf) {
          line.text += c;
          continue;
        }
        ++i;
        if (i < f.size() && f[i] == kLf) ++i;
        break;
      }
      line.text += c;
    }
    line.next = int64_t(i) + 1;
    lines.push_back(line);
  }
  return lines;
}

// The next line or piece, reading on past a Ctrl-Z inside the file; false at the end.
bool readSkippingCtrlZ(TextFile& file, std::string& part, size_t piece) {
  while (readLine(file, part, piece) == LineRead::none) {
    if (file.position() >= file.length()) return false;
    file.seek(file.position() + 1);
  }
  return true;
}

// The reader, a line at a time in pieces of at most `piece` bytes, reading on past a
// Ctrl-Z inside the file.
std::vector<Line> readerLines(const std::string& path, size_t block, StopScan scan, size_t piece) {
  TextFile file(block, scan);
  file.openHost(path);
  std::vector<Line> lines;
  std::string part;
  while (readSkippingCtrlZ(file, part, piece)) {
    Line line{part, file.lineStart(), 0};
    while (file.truncated()) {
      fuzz::require(part.size() == piece, "a cut piece shorter than asked");
      if (readLine(file, part, piece) == LineRead::none) break;
      line.text += part;
    }
    line.next = file.position();
    lines.push_back(line);
  }
  return lines;
}

// Whole lines, each walk taking up to `walked` lines of the block before it is passed
// and a line is read.
std::vector<Line> walkedLines(const std::string& path, size_t block, StopScan scan, size_t walked) {
  TextFile file(block, scan);
  file.openHost(path);
  std::vector<Line> lines;
  std::string part;
  for (;;) {
    BlockWalk walk = file.walk();
    std::string_view line;
    for (size_t k = 0; k < walked && walk.line(line); ++k) {
      if (!lines.empty() && lines.back().next == 0) lines.back().next = walk.lineStart();
      lines.push_back({std::string(line), walk.lineStart(), 0});
    }
    file.passWalk(walk);
    if (!lines.empty() && lines.back().next == 0) lines.back().next = file.position();
    if (!readSkippingCtrlZ(file, part, SIZE_MAX)) return lines;
    lines.push_back({part, file.lineStart(), file.position()});
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // Small blocks and pieces put their edges everywhere in a small input.
  const size_t block = size_t(data[0] % 64) + 1;
  constexpr StopScan kScans[] = {StopScan::best, StopScan::avx512, StopScan::avx2, StopScan::sse2, StopScan::bytes};
  const StopScan scan = kScans[data[0] / 64 + (data[1] & 1)];
  const size_t piece = data[1] < 128 ? SIZE_MAX : size_t(data[1] % 32) + 1;
  const size_t walked = data[1] < 64 ? size_t(data[1] % 8) : 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
  // Bytes that open as a compressed file or an archive are not text for this rule: the
  // compressed-text target holds them.
  if (compressionOf(std::string_view(bytes).substr(0, kCompressionProbeBytes)) != Compression::none) return 0;
  fuzz::MemoryFile input(data + 2, size - 2);
  const std::vector<Line> expected = modelLines(bytes);
  const std::vector<Line> got = walked > 0 ? walkedLines(input.path(), block, scan, walked)
                                           : readerLines(input.path(), block, scan, piece);
  fuzz::require(got.size() == expected.size(), "not as many lines as the rule gives");
  for (size_t k = 0; k < got.size(); ++k) {
    fuzz::require(got[k].text == expected[k].text, "a line's text differs from the rule");
    fuzz::require(got[k].start == expected[k].start, "a line's start differs from the rule");
    fuzz::require(got[k].next == expected[k].next, "the position after a line differs from the rule");
  }
  return 0;
}
