// What a keyboard poll costs the reading loop, which polls once per line: the
// terminal front end on a pseudo-terminal with no key waiting, with the screen
// unchanged and with the screen changing between polls (throttled drawing).

#include <benchmark/benchmark.h>

#include "console/pty.h"
#include "console/terminal_frontend.h"
#include "console/text_screen.h"

namespace {

struct OpenTerminal {
  ms::Pty pty{80, 25};
  std::unique_ptr<ms::Frontend> frontend = ms::openTerminalFrontend("xterm-256color", pty.out, pty.in);
  ms::TextScreen screen;
  OpenTerminal() {
    ms::setTextMode(screen);
    ms::writeText(screen, "\xc9\xcd\xbb message text");
    frontend->render(screen);
  }
};

void BM_PollKeyNothingWaiting(benchmark::State& state) {
  OpenTerminal t;
  for (auto _ : state) benchmark::DoNotOptimize(t.frontend->pollKey(t.screen));
}
BENCHMARK(BM_PollKeyNothingWaiting);

void BM_PollKeyWhileTheScreenChanges(benchmark::State& state) {
  OpenTerminal t;
  int n = 0;
  for (auto _ : state) {
    ms::locate(t.screen, 1 + n % 24, 1);  // a change every poll: drawn at most every 20 ms
    t.screen.pages[0][n % 24][n % 80].ch = static_cast<uint8_t>('a' + n % 26);
    ++n;
    benchmark::DoNotOptimize(t.frontend->pollKey(t.screen));
  }
}
BENCHMARK(BM_PollKeyWhileTheScreenChanges);

}  // namespace

BENCHMARK_MAIN();
