#pragma once
// The records the menus work on, on a headless console with the colour palette, and
// a way to read what the screen showed while the program waited for a key.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "state/download_names.h"
#include "state/phase.h"
#include "state/settings.h"
#include "config/configuration.h"
#include "platform/cp437.h"
#include "support/console/headless_frontend.h"
#include "support/test_keys.h"
#include "console/palette.h"
#include "menus/recording_route.h"
#include "viewer/ui.h"

namespace ms::testing {

// Keeps a copy of the screen at every wait for a key, so a test can read row 25
// while a question or a message stood there.
class SnapshotFrontend : public HeadlessFrontend {
 public:
  Key waitKey(const TextScreen& screen) override {
    if (onlyLastWait) atWaits.clear();
    atWaits.push_back(screen);
    return HeadlessFrontend::waitKey(screen);
  }
  // And at every render asked for outside a wait (before a long step).
  void render(const TextScreen& screen) override { rendered.push_back(screen); }
  std::vector<TextScreen> atWaits;
  std::vector<TextScreen> rendered;
  bool onlyLastWait = false;  // for long runs of keys: the screen at the last wait alone
};

inline std::string repeat(std::string_view piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

// An expected row of the menu box as text: the margin, "║", the inner 74 columns, "║".
inline std::string boxRowText(std::string inner) {
  inner.resize(74, ' ');
  return "  ║" + inner + "║";
}

struct MenuFixture : ::testing::Test {
  std::unique_ptr<HeadlessConsole> kit = makeHeadlessConsole();
  SnapshotFrontend* keys = nullptr;
  Palette palette = loadPalette(false);
  Settings settings;
  Phase phase = phase::startUp;
  DownloadNames names;
  Configuration config;
  std::vector<int> reported;
  ErrorRoute errors = recordingRoute(reported, names);
  SharedScreen shared;
  Ui ui{kit->console, palette, settings, phase, shared};

  MenuFixture() {
    auto frontend = std::make_unique<SnapshotFrontend>();
    keys = frontend.get();
    kit->console.frontend = std::move(frontend);
    config.extensionList = " MSG QWK";
  }

  TextScreen& screen() { return kit->console.screen; }
  // A row of page 0 as text, without trailing blanks.
  std::string row(int r) { return trimmed(rowText(screen(), 0, r)); }
  void pushKeys(const std::vector<Key>& typed) {
    for (const Key& k : typed) keys->pushKey(k);
  }
  std::string rowAt(const TextScreen& s, int r) { return trimmed(rowText(s, 0, r)); }
  // Raw code page 437 bytes of columns `from` on.
  std::string bytes(int r, int from, int count) { return rowBytes(screen(), 0, r).substr(from - 1, count); }
  const Cell& cell(int r, int c) { return cellAt(screen(), 0, r, c); }
  bool colours(int r, int c, int fg, int bg) { return cell(r, c).fg == fg && cell(r, c).bg == bg; }
  int beeps() { return kit->sound->beeps; }
  size_t tunesPlayed() { return kit->sound->played.size(); }

  static std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
};

}  // namespace ms::testing
