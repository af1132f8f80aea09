/*
 * Checks the use of "-" among the files and, separately, drains a descriptor into a scratch file
 * that a TextFile then takes over. The copy is complete before its encoding is determined. Failing
 * to read the input and failing to keep the copy give different texts, so the note tells which
 * side failed.
 */
#include "batch/standard_input.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/fd_output.h"
#include "platform/printable_name.h"
#include "platform/unique_fd.h"
#include "platform/unnamed_file.h"
#include "scan/text_decoding.h"

namespace ms {
namespace {

// Takes errno by value, so the calls that build the text cannot change the number reported.
[[noreturn]] void cannotKeep(int errnoValue) {
  throw StandardInputUnusable("cannot keep standard input in TMPDIR (" + printableName(scratchDirectory()) +
                              "): " + errnoText(errnoValue));
}

void copyToEnd(int from, int to) {
  std::vector<char> block(size_t(1) << 20);
  for (;;) {
    const ssize_t n = ::read(from, block.data(), block.size());
    if (n == 0) return;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw StandardInputUnusable("cannot read standard input: " + errnoText(errno));
    }
    // A write may take only part of the block: if 1048576 bytes were read and 4096 written, the
    // next write starts at offset 4096.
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
  // Tested first, so "-" named twice without a profile gets this error and not the one about
  // --profile.
  if (named > 1) return "standard input (-) can be named only once";
  if (named == 1 && o.profile == 0)
    return "standard input (-) has no extension to choose a message format by: name one with --profile";
  return "";
}

TextEncoding openStandardInput(TextFile& file, int fd, TextEncoding named) {
  if (fd < 0) throw StandardInputUnusable("standard input is closed");
  // Without a name even while it is copied: a Ctrl-C or a kill part way leaves nothing.
  UniqueFd copy = openUnnamedFile(scratchDirectory());
  if (!copy.valid()) cannotKeep(errno);
  copyToEnd(fd, copy.get());
  // Has to come before the move below, which gives the descriptor away.
  const TextEncoding encoding = encodingForOpenFile(named, copy.get());
  file.openDescriptor(std::move(copy), kStandardInputName);
  return encoding;
}

}  // namespace ms
