#pragma once
// The configuration file: the message formats (profiles), the add-to files of the
// function keys and the names to search for. Read once at start-up, never written.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "config/configuration_lines.h"
#include "platform/dos_error.h"

namespace ms {

struct Profile {
  std::string extensions;       // line 1: extensions it applies to; first 3 = main one
  std::string firstLineMarker;  // line 2
  std::string reservedLine;     // line 3: the format's options (state/format_options.h)
  std::string lastLineMarker;   // line 4
  // The characters the two markers were written in, when the configuration was read
  // as characters (scan/text_decoding.h); empty: those of their bytes in code page 437.
  std::u32string firstLineMarkerText = {};
  std::u32string lastLineMarkerText = {};
};

constexpr int kProfileCount = 5;
constexpr int kAddToEntries = 21;
constexpr std::string_view kPrinterDevice = "LPT1:";

using ProfileTable = std::array<Profile, kProfileCount>;  // [0] is profile 1
using AddToTable = std::array<std::string, kAddToEntries>;  // [0] printer, 1-10 F keys, 11-20 Alt+F
using NameList = std::vector<std::string>;                  // [0] is entry 1
static_assert(std::tuple_size_v<decltype(ConfigurationLines::profiles)> == kProfileCount);
static_assert(std::tuple_size_v<decltype(ConfigurationLines::addTo)> == kAddToEntries);

struct Configuration {
  std::string configFileName = "MAILSIFT.DAT";
  ProfileTable profiles;
  int profilesRead = 0;
  std::string extensionList;
  AddToTable addToTable;
  NameList nameList;  // configNameCount entries, trailing empty ones dropped
  ConfigurationLines lines;
  // The line that ended the table of formats ("~" after the fifth, or the first after
  // a format that is not "~"), for telling a separator with a blank.
  std::string tableEnd;
  // How far reading went, for telling where a file that ends too early stopped.
  int linesRead = 0;
  std::string_view partBeingRead;
};

// Where a file that ended before its format was complete stopped, for both programs:
// "the file ends after line 6, in the lines up to "^" or "~~"".
std::string whereTheFileEnded(const Configuration& config);

inline int configNameCount(const Configuration& c) { return static_cast<int>(c.nameList.size()); }

// Reads `configFileName` into the tables. Opening and reading go through `route`
// (a missing file is error 53, a file ending before its format is complete 62); with
// no handler installed the DosError propagates.
void readConfiguration(Configuration& config, const ErrorRoute& route = {});

// The configuration a tool is told to read: `named`, or with none MAILSIFT.DAT and,
// when that is missing, MAILDRAW.DAT. Errors propagate as DosError; config holds
// the name last tried.
void readNamedOrDefaultConfiguration(Configuration& config, const std::string& named);

// 1-based number of the first profile whose line 1 holds `extension`, the letters
// compared without regard to case on both sides (a host file is "capture.log" as often
// as "CAPTURE.LOG", and a configuration may list "log"); 0 when none does.
int chooseProfile(const Configuration& config, std::string_view extension);

}  // namespace ms
