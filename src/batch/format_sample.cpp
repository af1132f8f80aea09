#include "batch/format_sample.h"

#include <algorithm>
#include <fstream>

#include "platform/dos_error.h"
#include "scan/text_decoding.h"
#include "text/text_file.h"

namespace ms {
namespace {

// The bytes of [from, from + count) of `in` that hold whole lines: from after the
// first line end (unless from is 0) through the last one (unless the file ends there).
std::string wholeLinesOf(std::ifstream& in, int64_t from, int64_t count, int64_t fileBytes) {
  std::string bytes(size_t(std::min(count, fileBytes - from)), '\0');
  in.seekg(from);
  in.read(bytes.data(), std::streamsize(bytes.size()));
  if (!in) throw DosError(err::deviceIo, "reading the capture failed");
  auto lineEnd = [&](size_t i) { return bytes[i] == '\n' || bytes[i] == '\r'; };
  size_t begin = 0, end = bytes.size();
  if (from > 0) {
    while (begin < end && !lineEnd(begin)) ++begin;
    while (begin < end && lineEnd(begin)) ++begin;
  }
  if (from + int64_t(end) < fileBytes) {
    while (end > begin && !lineEnd(end - 1)) --end;
  }
  return bytes.substr(begin, end - begin);
}

}  // namespace

SampleLines linesOf(const std::string& hostPath, TextEncoding encoding) {
  TextFile file;
  file.openHost(hostPath);
  SampleLines lines;
  std::string line;
  for (;;) {
    if (readLine(file, line) == LineRead::none) {
      if (file.position() > file.length()) break;
      file.seek(file.position() + 1);  // a Ctrl-Z inside the file
      continue;
    }
    if (decodes(encoding)) decodeLine(line, encoding, nullptr);
    const size_t text = line.find_first_not_of("\r\n");
    lines.push_back(text == std::string::npos ? std::string() : line.substr(text));
  }
  return lines;
}

CaptureSample sampleCapture(const std::string& hostPath, TextEncoding encoding, const SampleSize& size) {
  CaptureSample sample;
  {
    TextFile probe;
    probe.openHost(hostPath);  // the errors of a capture that cannot be read
    sample.fileBytes = probe.length();
  }
  sample.path = hostPath;
  sample.sampleBytes = sample.fileBytes;
  if (sample.fileBytes > size.whole()) {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) throw DosError(err::fileNotFound, "cannot open the capture");
    std::string bytes = wholeLinesOf(in, 0, size.head, sample.fileBytes);
    // The windows spread over what follows the head, the last one ending the file.
    const int64_t rest = sample.fileBytes - size.head - size.window;
    for (int w = 1; w <= size.windows; ++w)
      bytes += wholeLinesOf(in, size.head + rest * w / size.windows, size.window, sample.fileBytes);
    sample.scratch.reset(std::tmpfile(), std::fclose);
    if (!sample.scratch || std::fwrite(bytes.data(), 1, bytes.size(), sample.scratch.get()) != bytes.size() ||
        std::fflush(sample.scratch.get()) != 0)
      throw DosError(err::deviceIo, "writing the sample failed");
    sample.path = "/proc/self/fd/" + std::to_string(fileno(sample.scratch.get()));
    sample.wholeFile = false;
    sample.sampleBytes = int64_t(bytes.size());
  }
  sample.lines = linesOf(sample.path, encoding);
  return sample;
}

}  // namespace ms
