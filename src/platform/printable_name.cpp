#include "platform/printable_name.h"

#include <cstdint>

namespace ms {

// Bytes above 0x7E too: on a terminal of eight-bit controls, 0x9B alone is CSI.
std::string printableName(std::string_view name) {
  std::string p(name);
  for (char& c : p)
    if (uint8_t(c) < 0x20 || uint8_t(c) >= 0x7F) c = '?';
  return p;
}

}  // namespace ms
