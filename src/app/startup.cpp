#include "app/startup.h"

#include "app/error_handler.h"

namespace ms {

std::string upperCased(std::string_view text) {
  std::string out(text);
  for (char& ch : out)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return out;
}

void startUp(App& app) {
  setTextMode(app.console.screen);
  app.configuration = Configuration{};
  app.configuration.configFileName = "MAILSIFT.DAT";
  app.errorRoute.handler = [&app](const DosError& e) { return handleError(app, e); };

  constexpr int kMonochromeAdapter = 7;
  bool monochromeAdapter = videoModeByte(app.console) == kMonochromeAdapter;
  app.singlePageDisplay = monochromeAdapter;
  app.monochromePalette = monochromeAdapter;
  app.commandLine = upperCased(app.console.commandLine);
  if (app.commandLine.find('D') != std::string::npos) app.monochromePalette = true;
  if (app.commandLine.find('Q') != std::string::npos) app.singlePageDisplay = true;
  app.palette = loadPalette(app.monochromePalette);

  app.phase = phase::startUp;
  app.settings = Settings{};
  try {
    readConfiguration(app.configuration, app.errorRoute);
  } catch (const AbandonStep&) {
    // A failure the user was told of; without a configuration there is nothing to run.
    endAfterStartUpFailure(app);
  }

  if (app.closeFiles) app.closeFiles();
  setCursorShape(app.console.screen, false, 3, 3);
}

}  // namespace ms
