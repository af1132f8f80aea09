#include "app/startup.h"

#include "app/error_handler.h"
#include "app/startup_notes.h"
#include "platform/ascii.h"
#include "menus/file_menu.h"
#include "menus/file_picker.h"
#include "scan/text_decoding.h"

namespace ms {
namespace {

// A directory named on the command line opens the file menu on it, as if typed with
// P; a file starts chosen, as if picked with L.
void takeStartPath(App& app) {
  const StartOptions& o = app.start;
  if (o.startKind == PathKind::directory) return setDownloadPath(app.names, app.phase, o.startPath);
  if (o.startKind != PathKind::file) return;
  const size_t slash = o.startPath.find_last_of('/');
  const std::string directory = slash == std::string::npos ? std::string() : o.startPath.substr(0, slash + 1);
  setDownloadPath(app.names, app.phase, directory);
  chooseDownloadFile(app.names, app.settings, app.phase, o.startPath.substr(slash + 1));
}

}  // namespace

void startUp(App& app) {
  setTextMode(app.console.screen);
  app.configuration = Configuration{};
  app.configuration.configFileName = app.start.configFile.empty() ? "MAILSIFT.DAT" : app.start.configFile;
  app.errorRoute.handler = [&app](const DosError& e) { return handleError(app, e); };

  constexpr int kMonochromeAdapter = 7;
  bool monochromeAdapter = videoModeByte(app.console) == kMonochromeAdapter;
  app.singlePageDisplay = monochromeAdapter;
  app.monochromePalette = monochromeAdapter;
  app.commandLine = upperCasedAscii(app.console.commandLine);
  if (app.commandLine.find('D') != std::string::npos) app.monochromePalette = true;
  if (app.commandLine.find('Q') != std::string::npos) app.singlePageDisplay = true;
  if (app.start.monochrome) app.monochromePalette = true;
  if (app.start.singlePage) app.singlePageDisplay = true;
  app.palette = loadPalette(app.monochromePalette);

  app.phase = phase::startUp;
  app.settings = Settings{};
  if (app.start.encoding) {
    app.settings.textEncoding = *app.start.encoding;
    app.settings.codePage = app.start.codePage;
  }
  // A failure the user was told of; without a configuration there is nothing to run.
  // The last one is said again on stderr, with the file and the system's reason.
  std::string failure;
  const ErrorRoute configurationRoute{[&](const DosError& e) {
    failure = e.what();
    return app.errorRoute.handler(e);
  }};
  if (!runStep([&] { readConfiguration(app.configuration, configurationRoute); }))
    endAfterStartUpFailure(app, unreadableConfigurationNote(app.configuration, failure));
  decodeConfiguration(app.configuration, app.settings.textEncoding, app.settings.codePage.get());

  takeStartPath(app);

  if (app.shared.closeFiles) app.shared.closeFiles();
  setCursorShape(app.console.screen, false, 3, 3);
}

}  // namespace ms
