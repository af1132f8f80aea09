#include "app/menus_step.h"

#include <utility>

#include "app/app_ui.h"
#include "menus/download_profile.h"
#include "menus/file_menu.h"
#include "menus/setup_menu.h"
#include "menus/title_screen.h"
#include "state/format_options.h"

namespace ms {
namespace {

// Until a chosen file has a format: the file menu (unless the title screen carries
// the set-up menu), and a file no format reads keeps the user in the menu.
void chooseFileAndFormat(App& app, Ui& ui) {
  if (app.phase != phase::setUpOnTitle) drawTitleScreen(ui, app.names);
  for (;;) {
    if (app.phase != phase::setUpOnTitle) runFileMenu(ui, app.names, app.configuration, app.errorRoute);
    app.profileNumber = chooseDownloadProfile(ui, app.names, app.configuration, app.start.profile);
    if (app.profileNumber > 0) return;
    if (app.phase == phase::setUpOnTitle) {
      app.phase = phase::noFile;
      drawTitleScreen(ui, app.names);
    }
  }
}

}  // namespace

void runMenusStep(App& app) {
  Ui ui = uiOf(app);
  chooseFileAndFormat(app, ui);

  // A file just picked inverts NoEcho, so the first pick of a run reads with it off;
  // a pass that then could not open the file leaves the pick spent. A format that says
  // NoEcho has it on after its pick, and E still changes it. The pass's reader takes
  // the end marker for the mode from passProfile.
  if (std::exchange(app.settings.pickTurnsNoEcho, false)) {
    toggleNoEchoMode(app.settings, app.phase);  // no sound outside a pass
    if (formatOptionsOf(app.configuration.profiles[size_t(app.profileNumber - 1)].reservedLine).noEcho)
      app.settings.noEchoMode = NoEchoMode::on;
  }

  DownloadNames& n = app.names;
  n.downloadFilePath = filePathIn(n.downloadPath, n.downloadFileName);

  // The pass starts on page 1 with " Searching..." on a fresh message screen; until
  // then the help screens know the menus are up.
  setPages(app.console.screen, 0, 0);
  app.menusOnScreen = true;

  if (app.phase == phase::setUpOnTitle) drawTitleScreen(ui, n);
  else drawSetUpMenu(ui, n);
  runSetUpMenu(ui, SetUpMenuHooks{app.showSetUpHelp, {}});
}

}  // namespace ms
