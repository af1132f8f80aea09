#pragma once
// A message screen on the headless console with H wired to the help screens, the
// screen kept at every wait for a key, and ways to tell which help screen a text page
// holds.

#include <memory>
#include <string>
#include <vector>

#include "help/help_view.h"
#include "help/show_help.h"
#include "menus/menu_fixture.h"
#include "viewer/pass_fixture.h"

namespace ms::testing {

// Which help screen text page `page` shows: 1, 2, 3, or 0 for none.
inline int helpScreenOn(const TextScreen& s, int page) {
  if (rowText(s, page, 6).find("MAILSIFT Hot Keys:") != std::string::npos) return 1;
  if (rowText(s, page, 6).find("MAILSIFT Filenames:") != std::string::npos) return 2;
  if (rowText(s, page, 1).find("MAILSIFT Information Line Key") != std::string::npos) return 3;
  return 0;
}

// Rows 1 to 25 of a page, each without trailing blanks.
inline std::vector<std::string> pageRows(const TextScreen& s, int page) {
  std::vector<std::string> rows;
  for (int r = 1; r <= kScreenRows; ++r) rows.push_back(MenuFixture::trimmed(rowText(s, page, r)));
  return rows;
}

class HelpFixture : public PassFixture {
 protected:
  HelpFixture() {
    auto snapshots = std::make_unique<SnapshotFrontend>();
    frontend = snapshots.get();
    kit->keys = snapshots.get();
    kit->console.frontend = std::move(snapshots);
    watcher = nullptr;  // gone with the front end it was
    operations.showHelp = [this](PassView& view) { showHelpOnMessageScreen(view, monochrome); };
  }
  HelpView helpView() { return HelpView{ui, names, addToTable, pv.view.singlePageDisplay, monochrome, shared.page3}; }
  // The screen at the last wait for a key.
  const TextScreen& atLastWait() { return frontend->atWaits.back(); }
  int visibleHelpScreen(const TextScreen& s) { return helpScreenOn(s, s.visiblePage); }
  // The visible page's row at the last wait.
  std::string rowAtWait(int r) { return rowText(atLastWait(), atLastWait().visiblePage, r); }

  SnapshotFrontend* frontend = nullptr;
  bool monochrome = false;
};

}  // namespace ms::testing
