// Shows the key code of every key pressed, until "q": a look at the terminal front end
// on a real terminal, and what the tmux check drives.
#include <cstdio>
#include <exception>
#include <string>

#include "console/console.h"
#include "console/terminal_frontend.h"

namespace {

// As the program counts keys: the character code, or 100 + the scan code.
int keyCode(const std::string& key) {
  return key.size() > 1 ? 100 + static_cast<unsigned char>(key.back()) : static_cast<unsigned char>(key[0]);
}

void echoKeys(ms::Console& c) {
  ms::setTextMode(c.screen);
  ms::setColours(c.screen, 15, 1);
  ms::writeText(c.screen, "\xc9\xcd\xcd\xbb key_echo: press keys, q ends ");
  ms::setColours(c.screen, 7, 0);
  for (int n = 0;; ++n) {
    std::string key = ms::waitKeyText(c);
    if (key == "q") return;
    ms::locate(c.screen, 3 + n % 20, 1);
    ms::writeText(c.screen, "key " + std::to_string(keyCode(key)) + "    ");
  }
}

}  // namespace

int main() {
  try {
    ms::Console c;
    c.frontend = ms::openTerminalFrontend();
    echoKeys(c);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "key_echo: %s\n", e.what());
    return 1;
  }
  return 0;
}
