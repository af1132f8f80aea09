#pragma once
// The checks of a configuration by itself, and of the formats it gives the captures
// named: mistakes the program takes without a word (an empty marker matches every
// line, an empty add-to line names the file ".SFT", an extension found inside
// another picks that one's format).

#include <string>
#include <string_view>
#include <vector>

#include "batch/check_finding.h"
#include "config/configuration.h"

namespace ms {

// Markers, add-to names (their directories looked up from the current one) and
// search names, each finding at its line.
Findings checkConfiguration(const Configuration& config);

// How a capture of `extension` gets its format: the format number (0: none) and,
// when found, the blank-separated word of the format's line 1 that holds it.
struct FormatMatch {
  int profile = 0;
  std::string word;  // equal to the extension unless it only matches inside a word
};
FormatMatch matchFormat(const Configuration& config, std::string_view extension);

// Findings for the formats the captures of `usedProfiles` (1-based, one a capture)
// leave unused.
Findings checkUnusedFormats(const Configuration& config, const std::vector<int>& usedProfiles);

}  // namespace ms
