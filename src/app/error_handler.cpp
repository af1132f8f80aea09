#include "app/error_handler.h"

#include "app/app_ui.h"
#include "app/missing_configuration.h"
#include "app/startup_notes.h"
#include "state/download_marks.h"
#include "viewer/error_messages.h"
#include "viewer/prompts.h"

namespace ms {
namespace {

void waitForEsc(App& app) {
  Ui ui = uiOf(app);
  while (waitKey(ui) != Key::named(NamedKey::esc)) {
  }
}

// The alert before a message or the report. A missing file is no alarm: it goes
// without the tune.
void signal(App& app, int number) {
  if (app.settings.sound && number != err::fileNotFound) playTune(app.console, tunes::alertTune);
}

Resume afterMessage(App& app, int number) {
  if (number == err::fileAlreadyExists && !messageScreenUp(app.phase)) {
    // The mark just appended to the name could not be given to the file.
    DownloadNames& n = app.names;
    n.baseName = baseNameBeforeMark(n.baseName);
    n.downloadFileName = joinFileName(n.baseName, n.extension);
  }
  // The step that owns the failed operation (the print-and-add step, a menu action,
  // a directory listing) catches the abandon and puts its own state back.
  return Resume::abandonStep;
}

[[noreturn]] void finalReport(App& app, int number) {
  TextScreen& s = app.console.screen;
  const Palette& p = app.palette;
  drawBottomRow(s, promptRow(p, 12, "Report error message to programmer...unable to continue!"));
  // Row 24 is the handler's own, as the box of a missing configuration is: written
  // here in the same colours, never given back, for the program ends.
  setColours(s, p.infoLineText, p.promptBackground);
  locate(s, 24, 1);
  tabToColumn(s, 11);
  writeText(s, " Error value  " + std::to_string(number) + "  - Press a key to Exit");
  padToRowEnd(s);
  Ui ui = uiOf(app);
  waitKey(ui);
  if (app.shared.closeFiles) app.shared.closeFiles();
  // The screen goes with the program: the number stays on stderr for the report.
  throw ProgramEnd{kExitFatalError, "unable to continue: error value " + std::to_string(number)};
}

}  // namespace

void endAfterStartUpFailure(App& app, std::string note) {
  if (app.shared.closeFiles) app.shared.closeFiles();
  if (app.settings.sound) playTune(app.console, tunes::farewellTune);
  throw ProgramEnd{kExitStartUpFailed, std::move(note)};
}

ErrorAction errorActionFor(int number, Phase phase) {
  if (number == err::fileNotFound) {
    if (phase == Phase::startUp) return ErrorAction::tryOtherConfiguration;
    if (phase == Phase::setUpOnTitle) return ErrorAction::noFileToStartWith;
  }
  if (number == err::readPastEnd)
    return phase == Phase::startUp ? ErrorAction::badConfiguration : ErrorAction::abandonQuietly;
  if (number == err::badRecordNumber) return ErrorAction::dropBookmark;
  return errorMessageFor(number, phase, FailedDevice::disk) ? ErrorAction::messageThenAbandon : ErrorAction::finalReport;
}

Resume handleError(App& app, const DosError& error) {
  const int number = error.number;
  switch (errorActionFor(number, app.phase)) {
    case ErrorAction::tryOtherConfiguration:
      if (app.configuration.configFileName == "MAILSIFT.DAT") {
        app.configuration.configFileName = "MAILDRAW.DAT";
        return Resume::retry;
      }
      showMissingConfiguration(app.console, app.palette, app.monochromePalette);
      waitForEsc(app);
      endAfterStartUpFailure(app, missingConfigurationNote());
    case ErrorAction::noFileToStartWith:
      // The file named for an automatic start is not there; the menus run.
      app.phase = phase::noFile;
      app.names.downloadFileName.clear();
      return Resume::continueAfter;
    case ErrorAction::badConfiguration:
      writeText(app.console.screen, "Bad format in DAT file, can't continue (press ESC to exit).", true);
      waitForEsc(app);
      endAfterStartUpFailure(app, badConfigurationNote(app.configuration));
    case ErrorAction::abandonQuietly:
      return Resume::abandonStep;  // the reader meets its own ends; nothing to tell
    case ErrorAction::dropBookmark:
      app.settings.findBookmark = FindBookmark::none;
      return Resume::continueAfter;
    case ErrorAction::messageThenAbandon: {
      signal(app, number);
      const ErrorMessage message = *errorMessageFor(number, app.phase, error.device);
      Ui ui = uiOf(app);
      showRowNotice(ui, RowNotice{message.column, message.text, " - <ENTER> to continue...", Key::named(NamedKey::enter)});
      return afterMessage(app, number);
    }
    case ErrorAction::finalReport:
      signal(app, number);
      finalReport(app, number);
  }
  finalReport(app, number);
}

}  // namespace ms
