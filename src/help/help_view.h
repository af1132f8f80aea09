#pragma once
// What the help screens draw with and read, wherever help was opened from, and the
// one record of which help screen text page 3 holds.

#include "state/download_names.h"
#include "config/configuration.h"
#include "viewer/ui.h"

namespace ms {

struct HelpView {
  Ui& ui;
  const DownloadNames& names;    // the "Reading:" row shows downloadFilePath
  const AddToTable& addToTable;  // entries 1 to 20: the add-to files of the function keys
  bool singlePageDisplay;
  bool monochromePalette;
  TextPage3& page3;  // which help screen text page 3 holds, and whether intact
};

constexpr int kHelpScreens = 3;

// Text page 3 still holds the help screen last drawn.
inline bool helpScreenIntact(const HelpView& h) { return h.page3.intact && h.page3.helpScreen != 0; }
// The screen help opens on: the one shown last, the hot keys the first time.
inline int lastHelpScreen(const HelpView& h) { return h.page3.helpScreen == 0 ? 1 : h.page3.helpScreen; }
inline void noteHelpScreenDrawn(HelpView& h, int screen) { heldByHelp(h.page3, screen); }
inline void noteHelpDrawnOver(HelpView& h) { drawnOverByMessage(h.page3); }

}  // namespace ms
