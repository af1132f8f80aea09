#include "app/program.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/command_line.h"
#include "app/control_loop.h"
#include "app/error_handler.h"
#include "app/start_file_format.h"
#include "app/startup.h"
#include "state/download_marks.h"
#include "platform/exit_notes.h"
#include "platform/file_kind.h"
#include "platform/files.h"
#include "platform/printable_name.h"
#include "console/terminal_frontend.h"
#include "version.h"

namespace ms {
namespace {

// Start-up and the control loop on the terminal. The App and with it the terminal
// front end are gone when this returns, however it returns, so the terminal is
// itself again before anything is printed.
int runOnTerminal(const StartOptions& start, std::string& failure) {
  try {
    App app;
    app.console.frontend = openTerminalFrontend();
    app.console.sink = openSoundSink();
    app.console.commandLine = start.letters;
    app.start = start;
    startUp(app);
    runControlLoop(app);
  } catch (const ProgramEnd& end) {
    failure = end.note;
    return end.status;
  } catch (const TerminalRefused& e) {
    failure = e.what();
    return kExitStartUpFailed;
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (const AbandonStep&) {
    // Not a catcher of steps: only a fault that escaped every step ends up here.
    failure = "a failed step was given up with no step to resume";
  } catch (...) {
    failure = "unexpected failure";
  }
  return kExitFatalError;
}

// A line on stderr. The names in it are the user's: a control byte in one must not
// act on the terminal.
void note(const std::string& text) { std::fprintf(stderr, "mailsift: %s\n", printableName(text).c_str()); }

}  // namespace

int runProgram(int argc, char** argv) {
  constexpr int kExitUsage = 2;
  const ParsedCommandLine parsed = parseCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc),
                                                    hostPathKind, notARegularFile);
  switch (parsed.action) {
    case CommandLineAction::help: std::fputs(kCommandLineHelp, stdout); return 0;
    case CommandLineAction::version: std::printf("mailsift %s\n", MAILSIFT_VERSION); return 0;
    case CommandLineAction::usageError:
      note(parsed.error);
      std::fputs(kCommandLineUsage, stderr);
      return kExitUsage;
    case CommandLineAction::run: break;
  }
  const StartOptions& start = parsed.options;
  // Said before the screen is touched: a configuration named but not there would
  // otherwise send the user to the box about the default names.
  // Looked up as the program will read it, "mailsift.dat" finding MAILSIFT.DAT.
  if (!start.configFile.empty() && hostPathKind(hostPath(start.configFile)) != PathKind::file) {
    const std::string why = notARegularFile(hostPath(start.configFile));
    note(why.empty() ? "cannot find the configuration " + start.configFile
                     : "cannot read the configuration " + start.configFile + ": " + why);
    return kExitUsage;
  }
  if (start.startKind == PathKind::file && isBookmarkFileName(start.startPath.substr(start.startPath.rfind('/') + 1))) {
    note(start.startPath + " is a bookmark file, not a download file");
    return kExitUsage;
  }
  if (const std::string refusal = startFileRefusal(start); !refusal.empty()) {
    std::fprintf(stderr, "mailsift: %s\n", refusal.c_str());
    return kExitUsage;
  }
  std::string failure;
  int status = runOnTerminal(start, failure);
  if (!failure.empty()) note(failure);
  for (const std::string& line : takeExitNotes()) note(line);
  return status;
}

}  // namespace ms
