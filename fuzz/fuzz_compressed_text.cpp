// The reader of compressed captures on any bytes, a damaged archive above all: no
// crash, no hang, no memory beyond its bounds; the text it gives is the same whatever
// the block size, read in one go or in pieces, and a seek back reads it again.
#include <fcntl.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_file.h"
#include "platform/compressed_file.h"
#include "platform/dos_error.h"
#include "text/text_file.h"

using namespace ms;

namespace {

// Past this much text the run stops reading: a small input may decode to gigabytes.
constexpr int64_t kMostText = int64_t(8) << 20;

struct Reading {
  std::vector<std::string> lines;
  bool failed = false;
  bool operator==(const Reading&) const = default;
};

// Every line up to the end, the failure or kMostText, past each Ctrl-Z inside.
Reading readAll(const std::string& path, size_t block) {
  Reading r;
  TextFile file(block);
  try {
    file.openHost(path);
    std::string line;
    // Not file.length(): that decodes the whole file, which may be gigabytes. Past
    // a Ctrl-Z a line follows; a read that fails twice is at the end.
    bool failedLast = false;
    while (file.position() <= kMostText) {
      if (readLine(file, line) != LineRead::none) {
        r.lines.push_back(line);
        failedLast = false;
      } else if (!failedLast) {
        file.seek(file.position() + 1);
        failedLast = true;
      } else {
        break;
      }
    }
    // Back to the start: the first line again, decoded anew.
    if (!r.lines.empty() && file.position() <= kMostText) {
      file.seek(1);
      fuzz::require(readLine(file, line) != LineRead::none && line == r.lines.front(), "a seek back reads another first line");
    }
  } catch (const DosError&) {
    r.failed = true;
  }
  return r;
}

// The text by readAt in pieces of `piece` bytes, up to kMostText.
std::string piecewise(int fd, Compression kind, size_t piece, bool& failed) {
  DecompressedFile text(fd, kind, "fuzz");
  std::string out;
  try {
    for (;;) {
      std::string chunk(piece, '\0');
      const size_t n = text.readAt(chunk.data(), piece, int64_t(out.size()));
      out.append(chunk, 0, n);
      if (n == 0 || int64_t(out.size()) > kMostText) break;
    }
  } catch (const DosError&) {
    failed = true;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::MemoryFile input(data, size);
  const Compression kind =
      compressionOf(std::string_view(reinterpret_cast<const char*>(data), size < 8 ? size : 8));
  if (kind == Compression::none || kind == Compression::zip) return 0;

  // Blocks of at least 64 KiB: a smaller one has the line-end probe ask for the length.
  const Reading small = readAll(input.path(), 65536);
  const Reading whole = readAll(input.path(), TextFile::kBlockBytes);
  if (!small.failed && !whole.failed) fuzz::require(small == whole, "the lines differ with the block size");

  const int fd = ::open(input.path().c_str(), O_RDONLY);
  if (fd < 0) std::abort();
  bool failedBig = false, failedSmall = false;
  const std::string big = piecewise(fd, kind, 65536, failedBig);
  const std::string pieces = piecewise(fd, kind, 777, failedSmall);
  // Each reading stops once past kMostText, so a fault just beyond it is met only by
  // the reading whose last piece reaches it: a failure must be shared where its piece
  // lies wholly below the cap.
  if (failedBig && int64_t(big.size()) + 65536 <= kMostText)
    fuzz::require(failedSmall, "a failure in one reading and not the other");
  if (failedSmall && int64_t(pieces.size()) + 777 <= kMostText)
    fuzz::require(failedBig, "a failure in one reading and not the other");
  const size_t common = big.size() < pieces.size() ? big.size() : pieces.size();
  fuzz::require(big.compare(0, common, pieces, 0, common) == 0, "the text differs with the piece size");
  if (!failedBig && int64_t(big.size()) <= kMostText) {
    DecompressedFile counted(fd, kind, "fuzz");
    fuzz::require(counted.length() == int64_t(big.size()), "the length is not that of the text");
  }
  ::close(fd);
  return 0;
}
