#pragma once
// Where the parts of the configuration stand in its file, for telling a user which
// line to change. 1-based; 0 for a part the file does not give.

#include <array>
#include <vector>

namespace ms {

struct ConfigurationLines {
  std::array<int, 5> profiles{};  // line 1 of each profile; its other lines follow it
  std::array<int, 21> addTo{};    // each add-to entry read; 0 for the printer and defaults
  std::vector<int> names;         // each NameList entry
};

}  // namespace ms
