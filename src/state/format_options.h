#pragma once
// The options a message format gives on its line 3: "NoEcho" (its files are split
// where the next message's first line begins) and a character set, any name
// --encoding takes ("cp866", "latin-1", "utf-8"), blank-separated, e.g. "NoEcho cp866".
// A line holding anything else is no option line and is ignored as a whole, as a
// configuration written before line 3 had a use expects: its text stays a note.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/encoding_choice.h"
#include "state/settings.h"

namespace ms {

struct FormatOptions {
  bool noEcho = false;
  std::optional<EncodingChoice> characterSet;
};

struct FormatOptionsLine {
  FormatOptions options;  // in force only when `unknown` is empty
  // What keeps the line from being an option line: each word no option names, and a
  // character set after the first.
  std::vector<std::string> unknown;
};

FormatOptionsLine readFormatOptionsLine(std::string_view line);

// The options in force: those of an option line, none for any other line.
FormatOptions formatOptionsOf(std::string_view line);

// What the command line set itself, which wins over a format.
struct CommandLineChoices {
  bool noEcho = false;
  bool encoding = false;
};

// The run's settings for a file of a format with `options`: its NoEcho on and its
// character set, unless the command line set them.
Settings settingsForFormat(const Settings& run, const FormatOptions& options, CommandLineChoices given);

}  // namespace ms
