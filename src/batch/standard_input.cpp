/*
 * Turns a stream that can be read only once into a file that can be opened by name.
 * openStandardInput makes a scratch file, copies the descriptor into it, then opens it and settles
 * its encoding while ScratchName still holds the name. A failed read, create or write is thrown as
 * StandardInputUnusable, and ScratchName cleans up on those paths too.
 */
#include "batch/standard_input.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/fd_output.h"
#include "platform/printable_name.h"
#include "platform/unique_fd.h"
#include "scan/text_decoding.h"

namespace ms {
namespace {

// An empty TMPDIR counts as unset; otherwise the scratch path would begin at the root directory.
std::string scratchDirectory() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? dir : "/tmp";
}

[[noreturn]] void cannotKeep(int errnoValue) {
  throw StandardInputUnusable("cannot keep standard input in TMPDIR (" + printableName(scratchDirectory()) +
                              "): " + errnoText(errnoValue));
}

// Closes the scratch file and removes its name at the end of the scope, whatever
// happens; the file opened on it keeps its bytes.
struct ScratchName {
  std::string path;
  UniqueFd fd;
  ~ScratchName() {
    fd.reset();
    if (!path.empty()) ::unlink(path.c_str());
  }
};

void copyToEnd(int from, int to) {
  std::vector<char> block(size_t(1) << 20);
  for (;;) {
    const ssize_t n = ::read(from, block.data(), block.size());
    if (n == 0) return;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw StandardInputUnusable("cannot read standard input: " + errnoText(errno));
    }
    // write may take less than it was given: of 1000 bytes read, a first write of 600 leaves 400
    // to go from offset 600.
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(to, block.data() + done, size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) cannotKeep(errno);
      done += w;
    }
  }
}

}  // namespace

std::string standardInputUsageError(const ScanOptions& o) {
  const auto named = std::count(o.files.begin(), o.files.end(), kStandardInputName);
  if (named > 1) return "standard input (-) can be named only once";
  if (named == 1 && o.profile == 0)
    return "standard input (-) has no extension to choose a message format by: name one with --profile";
  return "";
}

TextEncoding openStandardInput(TextFile& file, int fd, TextEncoding named) {
  if (fd < 0) throw StandardInputUnusable("standard input is closed");
  std::string pattern = scratchDirectory() + "/mailsift-scan-stdin-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  ScratchName scratch;
  scratch.fd.reset(::mkstemp(name.data()));
  if (!scratch.fd.valid()) cannotKeep(errno);
  // Set only once mkstemp has succeeded; until then the empty path keeps the destructor from
  // unlinking anything.
  scratch.path = name.data();
  copyToEnd(fd, scratch.fd.get());
  file.openHost(scratch.path);
  // Looked at while the scratch file still has its name.
  return encodingForFile(named, scratch.path);
}

}  // namespace ms
