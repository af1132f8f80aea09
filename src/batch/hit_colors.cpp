/*
 * Settles from three environment values and the colour option whether hits are marked, and builds
 * the escape sequence that opens a marked one. An empty result of hitColorsFor stands for no
 * marking; hitStart does not test for it and would turn it into a bare reset.
 */
#include "batch/hit_colors.h"

#include <algorithm>
#include <cstring>

namespace ms {
namespace {

bool setAndNotEmpty(const char* value) { return value && *value; }

// SGR parameters alone: digits and ';', at least one.
bool onlySgrParameters(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || c == ';'; });
}

}  // namespace

ColorEnvironment colorEnvironmentOf(const char* term, const char* noColor, const char* hitColors) {
  ColorEnvironment e;
  e.terminalShowsColor = setAndNotEmpty(term) && std::strcmp(term, "dumb") != 0;
  e.noColor = setAndNotEmpty(noColor);
  e.hitColors = hitColors ? hitColors : "";
  return e;
}

std::string hitColorsFor(ScanColor color, bool stdoutIsTerminal, const ColorEnvironment& environment) {
  const bool marked = color == ScanColor::always ||
                      (color == ScanColor::byTerminal && stdoutIsTerminal && environment.terminalShowsColor &&
                       !environment.noColor);
  if (!marked) return "";
  // A value that is empty or holds other characters, such as "31m", gives the default, so marking
  // never yields an empty string.
  return std::string(onlySgrParameters(environment.hitColors) ? std::string_view(environment.hitColors)
                                                              : kDefaultHitColors);
}

std::string hitStart(std::string_view colors) { return "\x1b[" + std::string(colors) + "m\x1b[K"; }

}  // namespace ms
