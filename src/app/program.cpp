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
#include "platform/files.h"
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

}  // namespace

int runProgram(int argc, char** argv) {
  constexpr int kExitUsage = 2;
  const ParsedCommandLine parsed = parseCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc),
                                                    hostPathKind);
  switch (parsed.action) {
    case CommandLineAction::help: std::fputs(kCommandLineHelp, stdout); return 0;
    case CommandLineAction::version: std::printf("mailsift %s\n", MAILSIFT_VERSION); return 0;
    case CommandLineAction::usageError:
      std::fprintf(stderr, "mailsift: %s\n%s", parsed.error.c_str(), kCommandLineUsage);
      return kExitUsage;
    case CommandLineAction::run: break;
  }
  const StartOptions& start = parsed.options;
  // Said before the screen is touched: a configuration named but not there would
  // otherwise send the user to the box about the default names.
  // Looked up as the program will read it, "mailsift.dat" finding MAILSIFT.DAT.
  if (!start.configFile.empty() && hostPathKind(hostPath(start.configFile)) != PathKind::file) {
    std::fprintf(stderr, "mailsift: cannot find the configuration %s\n", start.configFile.c_str());
    return kExitUsage;
  }
  if (start.startKind == PathKind::file && isBookmarkFileName(start.startPath.substr(start.startPath.rfind('/') + 1))) {
    std::fprintf(stderr, "mailsift: %s is a bookmark file, not a download file\n", start.startPath.c_str());
    return kExitUsage;
  }
  if (const std::string refusal = startFileRefusal(start); !refusal.empty()) {
    std::fprintf(stderr, "mailsift: %s\n", refusal.c_str());
    return kExitUsage;
  }
  std::string failure;
  int status = runOnTerminal(start, failure);
  if (!failure.empty()) std::fprintf(stderr, "mailsift: %s\n", failure.c_str());
  return status;
}

}  // namespace ms
