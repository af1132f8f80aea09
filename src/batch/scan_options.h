#pragma once
// The options of mailsift-scan, parsed with getopt_long.

#include <optional>
#include <string>
#include <vector>

#include "state/format_options.h"
#include "state/message_fields.h"
#include "state/settings.h"

namespace ms {

enum class ScanOutput { messages, count, json, countJson, mbox, list, listJson };
// How messages are written: as glyphs (for a terminal) or in the file's own bytes.
enum class ScanText { byTerminal, glyphs, bytes };
// Whether hits are coloured: by default on a terminal that shows colour (batch/hit_colors.h).
enum class ScanColor { byTerminal, always, never };

struct ScanOptions {
  std::string configFile;    // empty: MAILSIFT.DAT, else MAILDRAW.DAT
  int profile = 0;           // 1 to 5; 0: by each file's extension
  Settings settings;         // display, NoEcho (off, as for the first file picked), checks, encoding
  CommandLineChoices given;  // --noecho and --encoding, which win over a format's line 3
  ScanOutput output = ScanOutput::messages;
  ScanText text = ScanText::byTerminal;
  ScanColor color = ScanColor::byTerminal;
  unsigned jobs = 0;         // files read at once; 0: one a core
  FieldChoice in;            // where a name counts: From, To, Subject, body
  bool check = false;        // check the configuration (and the files) instead of scanning
  bool help = false;
  bool version = false;
  bool suggest = false;      // propose format blocks for the files instead of reading them
  bool follow = false;       // read the one file on as it grows, until Ctrl-C
  std::vector<std::string> files;
};

// The options, or the text of a usage error.
struct ParsedScanOptions {
  std::optional<ScanOptions> options;
  std::string error;
};
ParsedScanOptions parseScanOptions(const std::vector<std::string>& args);

extern const char* const kScanManual;

}  // namespace ms
