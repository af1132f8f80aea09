#pragma once
// The set-up menu: the settings of the coming reading pass, one key each; Enter
// starts the pass.

#include <functional>

#include "state/download_names.h"
#include "viewer/ui.h"

namespace ms {

// What the set-up menu's keys reach beyond the settings.
struct SetUpMenuHooks {
  // H: the help screens, which leave the menu on screen again. Empty: H does nothing.
  std::function<void()> showHelp;
  // E: the reader loads its end marker for the new NoEcho mode.
  std::function<void()> noEchoChanged;
};

// Rows 7 to 17 of the menu box for the set-up menu, with the values of the moment.
void drawSetUpMenu(Ui& ui, const DownloadNames& names);

// The key loop; returns on Enter. Esc asks whether to leave the program.
void runSetUpMenu(Ui& ui, const SetUpMenuHooks& hooks = {});

// Reads a special search text at row 12, column 31. Empty: the special search is
// off; otherwise on with that text.
void enterSpecialSearch(Ui& ui);

}  // namespace ms
