#pragma once
// The records that live for the whole run, side by side, for the control loop.

#include <functional>
#include <string>

#include "app/command_line.h"
#include "state/download_names.h"
#include "state/phase.h"
#include "state/settings.h"
#include "config/configuration.h"
#include "console/console.h"
#include "platform/dos_error.h"
#include "console/palette.h"
#include "scan/name_search.h"
#include "viewer/shared_screen.h"

namespace ms {

struct App {
  App() = default;
  // The error route refers back to the record it lives in.
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  Console console;
  Palette palette;
  Settings settings;
  Configuration configuration;
  Phase phase = phase::startUp;
  bool singlePageDisplay = false;
  bool monochromePalette = false;
  std::string commandLine;  // the start-up letters, upper case
  StartOptions start;       // what the command line named (app/command_line.h)
  DownloadNames names;
  ErrorRoute errorRoute;
  bool menusOnScreen = false;
  // Row 25's owner, text page 3's, and the files to close at the end.
  SharedScreen shared;

  // --- Kept for the reading passes (app/reading_pass.*) ---
  // The search words in force, settled at the start of every pass. It lives here, not
  // in the pass, because the first name set aside for the special search must
  // survive from one pass to the next.
  SearchWords searchWords;

  // --- The menus' choices for the coming pass (app/menus_step.*) ---
  int profileNumber = 0;  // 1-based into configuration.profiles; 0 before the first choice
  // H in the set-up menu: the help screens. Empty: H does nothing.
  std::function<void()> showSetUpHelp;
};

}  // namespace ms
