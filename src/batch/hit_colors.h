#pragma once
// Hits marked in the messages mailsift-scan writes, the way grep marks its matches:
// ESC [ colours m ESC [ K before a hit, ESC [ m ESC [ K after it. The colours are
// MAILSIFT_COLORS when it holds nothing but digits and ';', so that no other text of
// the environment reaches the terminal as a control sequence.

#include <string>
#include <string_view>

#include "batch/scan_options.h"

namespace ms {

inline constexpr std::string_view kDefaultHitColors = "01;31";  // bold red
inline constexpr std::string_view kHitEnd = "\x1b[m\x1b[K";

// What the environment says of colour.
struct ColorEnvironment {
  bool terminalShowsColor = false;  // TERM set, and not "dumb"
  bool noColor = false;             // NO_COLOR set, and not empty
  std::string hitColors;            // MAILSIFT_COLORS as given
};

// Of the values of TERM, NO_COLOR and MAILSIFT_COLORS (nullptr: unset).
ColorEnvironment colorEnvironmentOf(const char* term, const char* noColor, const char* hitColors);

// The colours hits are marked in, or empty when they go unmarked: always with
// --color=always (NO_COLOR notwithstanding), never with --color=never, and by default
// when standard output is a terminal that shows colour and NO_COLOR is not set.
std::string hitColorsFor(ScanColor color, bool stdoutIsTerminal, const ColorEnvironment& environment);

// What goes before a hit marked in `colors`.
std::string hitStart(std::string_view colors);

}  // namespace ms
