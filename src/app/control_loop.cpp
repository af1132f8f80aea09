#include "app/control_loop.h"

#include "app/app_ui.h"
#include "app/menus_step.h"
#include "app/reading_pass.h"
#include "help/show_help.h"

namespace ms {

void runControlLoop(App& app) {
  // H: the help screens, from the set-up menu and from the message screen.
  app.showSetUpHelp = [&app] {
    Ui ui = uiOf(app);
    HelpView help{ui, app.names, app.configuration.addToTable, app.singlePageDisplay, app.monochromePalette,
                  app.shared.page3};
    showHelpOnSetUpMenu(help);
  };
  ScreenOperations operations;
  operations.showHelp = [&app](PassView& pv) { showHelpOnMessageScreen(pv, app.monochromePalette); };
  for (;;) {
    runMenusStep(app);
    runReadingPass(app, passProfile(app), operations);
  }
}

}  // namespace ms
