#include "app/startup.h"

#include "app/error_handler.h"
#include "platform/ascii.h"
#include "scan/text_decoding.h"

namespace ms {

void startUp(App& app) {
  setTextMode(app.console.screen);
  app.configuration = Configuration{};
  app.configuration.configFileName = "MAILSIFT.DAT";
  app.errorRoute.handler = [&app](const DosError& e) { return handleError(app, e); };

  constexpr int kMonochromeAdapter = 7;
  bool monochromeAdapter = videoModeByte(app.console) == kMonochromeAdapter;
  app.singlePageDisplay = monochromeAdapter;
  app.monochromePalette = monochromeAdapter;
  app.commandLine = upperCasedAscii(app.console.commandLine);
  if (app.commandLine.find('D') != std::string::npos) app.monochromePalette = true;
  if (app.commandLine.find('Q') != std::string::npos) app.singlePageDisplay = true;
  app.palette = loadPalette(app.monochromePalette);

  app.phase = phase::startUp;
  app.settings = Settings{};
  // A failure the user was told of; without a configuration there is nothing to run.
  if (!runStep([&] { readConfiguration(app.configuration, app.errorRoute); })) endAfterStartUpFailure(app);
  decodeConfiguration(app.configuration, app.settings.textEncoding);

  if (app.shared.closeFiles) app.shared.closeFiles();
  setCursorShape(app.console.screen, false, 3, 3);
}

}  // namespace ms
