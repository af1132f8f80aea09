// Placeholder until the line editor lands.
#include "console/console.h"

namespace ms {
std::string readTypedLine(Console& c, std::string_view prompt) {
  writeText(c.screen, prompt);
  std::string text;
  for (;;) {
    std::string key = waitKeyText(c);
    if (key == "\r") return text;
    if (key.size() == 1) text += key;
  }
}
}  // namespace ms
