#include "app/error_handler.h"

#include <optional>

#include "app/app_ui.h"
#include "app/missing_configuration.h"
#include "state/download_marks.h"
#include "viewer/prompts.h"

namespace ms {
namespace {

struct RowMessage {
  int column;
  const char* text;
};

// The one-line messages of row 25; none for a number that only the final report
// can answer.
std::optional<RowMessage> messageFor(int number, Phase phase, bool printingToDevice) {
  switch (number) {
    case err::deviceTimeout: return RowMessage{14, "PRINTER is probably turned OFF"};
    case err::deviceFault:
      if (printingToDevice) return RowMessage{12, "PRINTER is probably OFF-LINE"};
      return RowMessage{6, "Probable HARDWARE ERROR in specified drive"};
    case err::outOfPaper: return RowMessage{11, "PRINTER out of paper or not turned ON"};
    case err::fileNotFound: return RowMessage{15, "Unable to find FILE specified"};
    case err::deviceIo: return RowMessage{8, "I/O Error...check for unformatted DISK!"};
    case err::fileAlreadyExists: return RowMessage{8, "Attempt to ReName - File Already Exists!"};
    case err::diskFull: return RowMessage{12, "DISK in specified drive is FULL"};
    case err::badFileName:
      if (printingToDevice) return RowMessage{11, "Illegal PRINTER device specified"};
      return RowMessage{3, "Illegal FILENAME (too many or improper characters)"};
    case err::deviceUnavailable: return RowMessage{5, "Can't access PRINTER or DISK DRIVE specified"};
    case err::permissionDenied: return RowMessage{7, "DISK in specified drive is WRITE PROTECTED"};
    case err::diskNotReady: return RowMessage{5, "DISK MISSING from drive or drive DOOR is OPEN"};
    case err::diskMedia: return RowMessage{13, "DISK in specified drive is FLAWED"};
    case err::pathNotFound:
      if (phase == phase::reading) return RowMessage{15, "Unable to find PATH specified"};
      return RowMessage{13, "DRIVE or PATH specified is INVALID!"};
    default: return std::nullopt;
  }
}

void waitForEsc(App& app) {
  Ui ui = uiOf(app);
  while (waitKey(ui) != key::esc) {
  }
}

// Tune, cursor at row 25 column 1, the prompt colours.
void signal(App& app) {
  if (app.settings.sound) playTune(app.console, tunes::alertTune);
  locate(app.console.screen, 25, 1);
  setColours(app.console.screen, app.palette.infoLineText, app.palette.promptBackground);
}

void blanksToRowEnd(TextScreen& s) {
  tabToColumn(s, 80);
  writeText(s, " ");
}

void acknowledge(App& app) {
  TextScreen& s = app.console.screen;
  setColours(s, app.palette.blinkingActionText, app.palette.promptBackground);
  writeText(s, " - <ENTER> to continue...");
  blanksToRowEnd(s);
  setColours(s, app.palette.messageText, app.palette.messageBackground);
  Ui ui = uiOf(app);
  while (waitKey(ui) != key::enter) {
  }
  restoreBottomLine(ui);
}

Resume afterMessage(App& app, int number) {
  bool messageScreen = app.phase == phase::reading || app.phase == phase::lastMessage;
  if (number == err::fileAlreadyExists && !messageScreen) {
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
  tabToColumn(s, 12);
  writeText(s, "Report error message to programmer...unable to continue!");
  blanksToRowEnd(s);
  locate(s, 24, 1);
  tabToColumn(s, 11);
  writeText(s, " Error value  " + std::to_string(number) + "  - Press a key to Exit");
  blanksToRowEnd(s);
  Ui ui = uiOf(app);
  waitKey(ui);
  if (app.closeFiles) app.closeFiles();
  throw ProgramEnd{kExitFatalError};
}

Resume fileNotFound(App& app) {
  if (app.phase == phase::startUp) {
    if (app.configuration.configFileName == "MAILSIFT.DAT") {
      app.configuration.configFileName = "MAILDRAW.DAT";
      return Resume::retry;
    }
    showMissingConfiguration(app.console, app.palette, app.monochromePalette);
    waitForEsc(app);
    endAfterStartUpFailure(app);
  }
  // phase -1: the file named for an automatic start is not there; the menus run.
  app.phase = phase::noFile;
  app.names.downloadFileName.clear();
  return Resume::continueAfter;
}

}  // namespace

void endAfterStartUpFailure(App& app) {
  if (app.closeFiles) app.closeFiles();
  if (app.settings.sound) playTune(app.console, tunes::farewellTune);
  throw ProgramEnd{kExitStartUpFailed};
}

Resume handleError(App& app, const DosError& error) {
  int number = error.number;
  if (number == err::fileNotFound && (app.phase == phase::startUp || app.phase == phase::setUpOnTitle))
    return fileNotFound(app);
  if (number == err::readPastEnd) {
    if (app.phase != phase::startUp) return Resume::abandonStep;  // the reader meets its own ends
    writeText(app.console.screen, "Bad format in DAT file, can't continue (press ESC to exit).", true);
    waitForEsc(app);
    endAfterStartUpFailure(app);
  }
  if (number == err::badRecordNumber) {
    app.settings.findBookmark = FindBookmark::none;
    return Resume::continueAfter;
  }

  signal(app);
  std::optional<RowMessage> message = messageFor(number, app.phase, app.printingToDevice);
  if (!message) finalReport(app, number);
  tabToColumn(app.console.screen, message->column);
  writeText(app.console.screen, message->text);
  acknowledge(app);
  return afterMessage(app, number);
}

}  // namespace ms
