// What a keyboard poll costs the reading loop, which comes to a place for keys once
// per line: the terminal front end's look on a pseudo-terminal with no key waiting,
// with the screen unchanged and with the screen changing between looks (throttled
// drawing), and the reader's place as the message screen answers it.

#include <benchmark/benchmark.h>

#include "console/pty.h"
#include "console/terminal_frontend.h"
#include "console/text_screen.h"
#include "viewer/screen_hooks.h"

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

// The records of a pass on the open terminal, for the message screen's hooks.
struct OpenPass {
  OpenTerminal t;
  ms::Console console;
  ms::Palette palette = ms::loadPalette(false);
  ms::Settings settings;
  ms::Phase phase = ms::phase::reading;
  ms::SharedScreen shared;
  ms::Ui ui{console, palette, settings, phase, shared};
  ms::PassRecords records;
  ms::Profile profile{"TXT", "Msg #", "", "--- end"};
  ms::DownloadNames names;
  ms::AddToTable addToTable;
  ms::ErrorRoute errorRoute;
  ms::ScreenOperations operations;
  ms::PassView pv{ms::MessageView{ui, records.buffer, records.screen, false},
                  records.info, records.reader, records.counters, records.file, profile, names, addToTable,
                  errorRoute, operations};
  OpenPass() {
    console.frontend = std::move(t.frontend);
    console.screen = t.screen;
  }
};

// A place a line while the reader searches, nothing waiting: mostly a count, and a
// look every so often.
void BM_ReaderPlaceNothingWaiting(benchmark::State& state) {
  OpenPass p;
  ms::ScreenHooks screenHooks(p.pv);
  ms::ReadingHooks* hooks = &screenHooks;
  benchmark::DoNotOptimize(hooks);  // called as the reader calls it, through the interface
  for (auto _ : state) benchmark::DoNotOptimize(hooks->keysMayBeLookedAt({}));
}
BENCHMARK(BM_ReaderPlaceNothingWaiting);

}  // namespace

BENCHMARK_MAIN();
