#pragma once
// The command line of mailsift, read before the screen is touched: named options, a
// directory or download file to start on (any word holding "/" or "."), and the
// start-up letters of old ("D" monochrome, "Q" one page) in any other bare word.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "state/message_fields.h"
#include "state/text_encoding.h"

namespace ms {

enum class PathKind { none, directory, file };

struct StartOptions {
  std::string configFile;  // empty: MAILSIFT.DAT, or MAILDRAW.DAT when it is missing
  bool monochrome = false;
  bool singlePage = false;
  int profile = 0;  // 1 to 5 for every file read; 0: by the file's extension
  std::optional<TextEncoding> encoding;
  std::shared_ptr<const CodePage> codePage;  // when encoding is codePage
  PathKind startKind = PathKind::none;
  std::string startPath;  // the directory or file given, as given
  std::string letters;    // the bare words that are neither options nor paths, blank-separated
  bool follow = false;    // --follow: the pass over the file given reads it on as it grows
  FieldChoice in;         // --in: where a name counts
};

enum class CommandLineAction { run, help, version, usageError };

struct ParsedCommandLine {
  CommandLineAction action = CommandLineAction::run;
  StartOptions options;
  std::string error;  // for usageError: what was wrong, one line
};

// `args` without the program's name. `pathKind` tells what a bare word names on disk
// (the only thing looked at there), so the reading itself stays a pure function;
// `whyNoFile`, for a path that is neither, what is there instead (empty: nothing).
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args,
                                   const std::function<PathKind(const std::string&)>& pathKind,
                                   const std::function<std::string(const std::string&)>& whyNoFile = {});

// What `path` is on the host: a directory, a regular file (or a link to one), or
// neither.
PathKind hostPathKind(const std::string& path);

// The texts of --help, and the short one after a usage error.
extern const char* const kCommandLineHelp;
extern const char* const kCommandLineUsage;

}  // namespace ms
