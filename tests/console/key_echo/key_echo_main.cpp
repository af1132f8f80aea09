// Shows every key pressed by its name, until "q": a look at the terminal front end on
// a real terminal, and what the tmux check drives.
#include <cstdio>
#include <exception>
#include <string>

#include "console/console.h"
#include "console/terminal_frontend.h"
#include "support/test_keys.h"

namespace {

void echoKeys(ms::Console& c) {
  ms::setTextMode(c.screen);
  ms::setColours(c.screen, 15, 1);
  ms::writeText(c.screen, "\xc9\xcd\xcd\xbb key_echo: press keys, q ends ");
  ms::setColours(c.screen, 7, 0);
  for (int n = 0;; ++n) {
    const ms::Key key = ms::waitKey(c);
    if (key == ms::Key::character('q')) return;
    ms::locate(c.screen, 3 + n % 20, 1);
    ms::writeText(c.screen, "key " + ms::keyLabel(key) + "          ");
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
