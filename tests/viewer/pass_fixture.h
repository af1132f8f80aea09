#pragma once
// A message screen on the headless console with every record of a pass, a download
// file in a scratch directory, and helpers to put a prepared unit in the fill slot.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "state/phase.h"
#include "platform/cp437.h"
#include "support/console/headless_frontend.h"
#include "support/scratch_dir.h"
#include "support/test_keys.h"
#include "viewer/hot_keys.h"
#include "viewer/pass_view.h"

namespace ms::testing {


// A scratch directory removed with the fixture, with the download path's form.
struct ViewerDir {
  ScratchDir made{"viewer"};
  std::filesystem::path path = made.path();
  std::string write(const std::string& name, const std::string& bytes) const { return made.write(name, bytes); }
  std::string dosDir() const { return path.string() + "/"; }
};

// The headless front end that also keeps row 25 as it stood at every wait for a key
// and at every render asked for, so a test can see a question while it was being
// asked and a notice while its step ran.
class WatchingFrontend : public HeadlessFrontend {
 public:
  Key waitKey(const TextScreen& screen) override {
    rowsAtWaits.push_back(screen.pages[screen.activePage][24]);
    return HeadlessFrontend::waitKey(screen);
  }
  void render(const TextScreen& screen) override { rowsAtRenders.push_back(screen.pages[screen.visiblePage][24]); }
  std::vector<std::array<Cell, kScreenColumns>> rowsAtWaits;
  std::vector<std::array<Cell, kScreenColumns>> rowsAtRenders;
};

inline std::string textOf(const std::array<Cell, kScreenColumns>& cells) {
  std::string bytes;
  for (const Cell& c : cells) bytes += static_cast<char>(c.ch);
  return cp437ToUtf8(bytes);
}

class PassFixture : public ::testing::Test {
 protected:
  PassFixture() {
    auto watching = std::make_unique<WatchingFrontend>();
    watcher = watching.get();
    kit->keys = watching.get();
    kit->console.frontend = std::move(watching);
    shared.drawInfoLine = [this] { redrawInfoLine(pv); };
    info.actionColour = palette.blinkingActionText;
    setTextMode(screenModel());
  }

  TextScreen& screenModel() { return kit->console.screen; }
  HeadlessFrontend& keys() { return *kit->keys; }
  RecordingSink& sound() { return *kit->sound; }
  int beeps() { return kit->sound->beeps; }
  size_t tunesPlayed() { return kit->sound->played.size(); }
  std::string row(int page, int r) { return rowText(screenModel(), page, r); }
  std::string visibleRow(int r) { return row(screenModel().visiblePage, r); }

  // "line 1", "line 2", ... for a unit of `count` lines.
  static std::vector<std::string> numberedLines(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
  }

  // The reader's side: a prepared unit in the fill slot.
  void prepare(const std::vector<std::string>& lines, const HitTable& hits, int64_t start) {
    Slot& slot = fill(buffer);
    for (size_t i = 0; i < lines.size(); ++i) slot.lines[i + 1] = lines[i];
    slot.hits = hits;
    slot.slotHasNames = !hits.empty();
    buffer.fillLineCount = static_cast<int>(lines.size());
    reader.unitHitCount = static_cast<int64_t>(hits.size());
    reader.messageStart = start;
    if (start > 0) reader.wholeMessageStart = start;  // a continuation keeps its message's
  }
  // The reading loop's "show": counted, then handed to the screen.
  void show(const std::vector<std::string>& lines, const HitTable& hits = {}, int64_t start = 1) {
    prepare(lines, hits, start);
    ++counters.messagesProcessed;
    showMessage(pv.view, reader.unitHitCount, reader.messageStart, reader.wholeMessageStart);
  }
  // A download file for the re-read keys to seek in.
  void openDownloadFile(const std::string& bytes) { file.openHost(dir.write("MSGS.TXT", bytes)); }

  // Keys typed ahead: the dispatcher is handed the first and polls for the rest.
  PassRequest typeKeys(const std::vector<Key>& typed) {
    for (size_t i = 1; i < typed.size(); ++i) keys().pushKey(typed[i]);
    return dispatchHotKeys(pv, typed.at(0));
  }
  PassRequest typeKeys(std::string_view chars) { return typeKeys(keysOf(chars)); }
  PassRequest typeKey(const Key& key) { return typeKeys(std::vector<Key>{key}); }
  PassRequest typeKey(char ch) { return typeKeys(std::string_view(&ch, 1)); }

  // Row 25 at the last wait for a key, and whether all of it was in the question colours.
  std::string rowAtLastWait() { return textOf(watcher->rowsAtWaits.at(watcher->rowsAtWaits.size() - 1)); }
  bool lastWaitRowInPromptColours() {
    for (const Cell& c : watcher->rowsAtWaits.back())
      if (c.fg != palette.infoLineText || c.bg != palette.promptBackground) return false;
    return true;
  }

  std::unique_ptr<HeadlessConsole> kit = makeHeadlessConsole();
  WatchingFrontend* watcher = nullptr;
  Palette palette = loadPalette(false);
  Settings settings;
  Phase phase = phase::reading;
  SharedScreen shared;
  Ui ui{kit->console, palette, settings, phase, shared};
  std::unique_ptr<PassRecords> records = std::make_unique<PassRecords>();
  MessageBuffer& buffer = records->buffer;
  MessageScreen& screen = records->screen;
  InfoLine& info = records->info;
  Reader& reader = records->reader;
  PassCounters& counters = records->counters;
  TextFile& file = records->file;
  Profile profile{"TXT", "Msg #", "", "--- end"};
  DownloadNames names;
  AddToTable addToTable;
  ErrorRoute errorRoute;
  ScreenOperations operations;
  ViewerDir dir;
  PassView pv{MessageView{ui, buffer, screen, false},
              info,
              reader,
              counters,
              file,
              profile,
              names,
              addToTable,
              errorRoute,
              operations};
};

}  // namespace ms::testing
