#pragma once
// Row 25 and text page 3 are shared, and the program's end closes whatever files are
// open. One record for the run holds who gives each back: a reading pass lends its
// information line and its download file for as long as it runs (and takes them back
// when it ends); the help screens and message pages 4 and later note here whose text
// page 3 is.

#include <functional>

namespace ms {

// The text page that message pages 4 and later share with the help screens.
constexpr int kSharedTextPage = 3;

// Text page 3 holds message pages 4 and later, or a help screen.
struct TextPage3 {
  int helpScreen = 0;   // the help screen drawn there last, 1 to 3; 0 none
  bool intact = false;  // and no message page was drawn over it since
};

inline void heldByHelp(TextPage3& p, int screen) {
  p.helpScreen = screen;
  p.intact = true;
}
inline void drawnOverByMessage(TextPage3& p) { p.intact = false; }
inline bool holdsIntactHelp(const TextPage3& p, int screen) { return p.intact && p.helpScreen == screen; }
// Page 3 as one figure: 0 no help screen, 1-3 that help screen intact, 4-6 drawn over.
inline int helpOnPage3(const TextPage3& p) { return p.helpScreen == 0 ? 0 : p.helpScreen + (p.intact ? 0 : 3); }

struct SharedScreen {
  // Puts the information line back on row 25; set while the message screen is up.
  std::function<void()> drawInfoLine;
  // Closes every file open at the program's end.
  std::function<void()> closeFiles;
  TextPage3 page3;
};

}  // namespace ms
