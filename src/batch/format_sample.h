#pragma once
// What markers are looked for in: a small capture whole; of a large one its head and
// a few windows spread evenly through it, each cut at line ends, copied into a
// scratch file of its own so that the reader can be tried on the sample too.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "batch/format_candidates.h"
#include "state/text_encoding.h"

namespace ms {

struct SampleSize {
  int64_t head = int64_t(4) << 20;    // bytes from the start
  int64_t window = int64_t(1) << 20;  // bytes of each window
  int windows = 4;
  int64_t whole() const { return head + window * windows; }  // a file up to this is read whole
};

struct CaptureSample {
  std::string path;  // what the reader is tried on: the capture or the scratch copy
  bool wholeFile = true;
  int64_t fileBytes = 0;
  int64_t sampleBytes = 0;
  SampleLines lines;                   // decoded as the reader does, in `encoding`
  std::shared_ptr<std::FILE> scratch;  // holds the copy; it goes when the last holder does
};

// Throws DosError when the capture cannot be opened or read, or the copy written.
CaptureSample sampleCapture(const std::string& hostPath, TextEncoding encoding, const SampleSize& size = {});

// The lines of the file at `hostPath` as the reader decodes them in `encoding`, with
// the CR and LF that lead a line dropped; a Ctrl-Z is skipped.
SampleLines linesOf(const std::string& hostPath, TextEncoding encoding);

}  // namespace ms
