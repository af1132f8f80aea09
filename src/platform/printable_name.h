#pragma once
// A host name, or a line that holds one, made safe for a terminal: names come from
// the disk and the command line, and a control byte in one (ESC ] 0 ; ... BEL sets a
// terminal's title) must not act on the terminal it is shown on.

#include <string>
#include <string_view>

namespace ms {

// Printable ASCII as it is, every other byte as "?".
std::string printableName(std::string_view name);

}  // namespace ms
