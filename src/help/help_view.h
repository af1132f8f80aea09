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
  // 0 no help drawn yet; 1, 2, 3 that screen intact on text page 3; 4, 5, 6 the same
  // screen, drawn over since (message page 4 or later, or the page put back).
  int& helpOnPage3;
};

constexpr int kHelpScreens = 3;

// Text page 3 still holds the help screen last drawn.
inline bool helpScreenIntact(const HelpView& h) { return h.helpOnPage3 >= 1 && h.helpOnPage3 <= kHelpScreens; }
// The screen help opens on: the one shown last, the hot keys the first time.
inline int lastHelpScreen(const HelpView& h) {
  return h.helpOnPage3 <= 0 ? 1 : (h.helpOnPage3 - 1) % kHelpScreens + 1;
}
inline void noteHelpScreenDrawn(HelpView& h, int screen) { h.helpOnPage3 = screen; }
inline void noteHelpDrawnOver(HelpView& h) {
  if (helpScreenIntact(h)) h.helpOnPage3 += kHelpScreens;
}

}  // namespace ms
