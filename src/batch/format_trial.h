#pragma once
// A format tried on a capture: one reading pass of the real reader, all messages
// shown, and what it made of them. The figures a proposal claims come from here, so
// the block pasted into a configuration splits the file as claimed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "platform/code_page.h"
#include "state/text_encoding.h"

namespace ms {

struct FormatTrial {
  int64_t messages = 0;   // units that begin a message (not continuations)
  int64_t units = 0;      // all units: the messages processed of the pass
  int64_t overflows = 0;  // units cut at 238 lines
  // Messages whose last line does not begin with the last-line marker (NoEcho off).
  int64_t endWithoutLastLine = 0;
  // Lines after line 1 of a unit that begin with the first-line marker: messages run
  // together.
  int64_t firstLinesInside = 0;
  int64_t singleLineMessages = 0;
  int medianLines = 0;  // lines of a message, its continuations included
  int largestLines = 0;
  std::vector<std::string> firstLines;  // line 1 of the first two messages, as cells
  std::vector<int64_t> starts;          // where each message begins, when asked for
};

// One pass over the file at `hostPath` with `profile`, line wrap on, NoEcho as
// `noEcho` says, read in `encoding` (not detect; `codePage` for a code page). Throws
// DosError as TextFile does.
FormatTrial tryFormat(const std::string& hostPath, const Profile& profile, bool noEcho, TextEncoding encoding,
                      bool keepStarts = false, std::shared_ptr<const CodePage> codePage = {});

}  // namespace ms
