#include "app/control_loop.h"

#include "app/app_ui.h"
#include "viewer/prompts.h"

namespace ms {

void runMenus(App& app) {
  TextScreen& s = app.console.screen;
  setPages(s, 0, 0);
  setColours(s, app.palette.menuBackdrop, app.palette.menuBackdrop);
  clearScreen(s);
  setColours(s, app.palette.backdrop, app.palette.menuBackdrop);
  writeText(s, "MAILSIFT: menus are not built yet - Esc ends");
  Ui ui = uiOf(app);
  while (waitKey(ui) != key::esc) {
  }
  if (app.closeFiles) app.closeFiles();
  throw ProgramEnd{0};
}

void runControlLoop(App& app) {
  for (;;) runMenus(app);
}

}  // namespace ms
