#include "app/program.h"

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "app/app.h"
#include "app/control_loop.h"
#include "app/error_handler.h"
#include "app/startup.h"
#include "console/terminal_frontend.h"
#include "version.h"

namespace ms {
namespace {

constexpr std::string_view kHelp = R"(Usage: mailsift [letters]
       mailsift --help | --version

A full-screen reader for download files: plain-text captures of bulletin-board
message bases. It splits a file into messages by the markers of its format and
shows every message, or only those holding a search word, with each hit
highlighted and counted.

Command line
  Two letters count anywhere on the command line, in either case, also inside
  a word; every other letter is ignored:
    D   monochrome colours
    Q   a single display page
  --help and --version count only as whole arguments.

Configuration
  MAILSIFT.DAT in the current directory, or MAILDRAW.DAT when it is missing:
  the message formats (extensions, first-line and last-line markers), the
  add-to files of F1-F10 and Alt+F1-Alt+F10, and the names to search for.

Keys, in brief
  File menu     P enters the download path, L lists and picks a file, Enter
                goes on to the set-up menu, Esc asks to exit.
  Set-up menu   the highlighted letters change the options, H help, Enter
                starts reading.
  Messages      N or Enter next message, PgDn/PgUp page, R or Up re-read the
                one before, D U L S E change the options, B bookmark and
                 quit, M back to the file menu, H help, Esc exit. P prints the
                 message (F with a form feed at its end), F1-F10 and
                 Alt+F1-Alt+F10 add it to their files, C turns its control
                 characters into "*".
  Help          PgDn/PgUp turn the three screens (hot keys, file names, the
                 information line), Esc goes back.

The terminal must be at least 80 columns by 25 rows.
)";

std::string joinedArguments(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

// Start-up and the control loop on the terminal. The App and with it the terminal
// front end are gone when this returns, however it returns, so the terminal is
// itself again before anything is printed.
int runOnTerminal(const std::string& commandLine, std::string& failure) {
  constexpr int kExitUnexpected = 3;
  try {
    App app;
    app.console.frontend = openTerminalFrontend();
    app.console.sink = openSoundSink();
    app.console.commandLine = commandLine;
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
  return kExitUnexpected;
}

}  // namespace

int runProgram(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--version") {
      std::printf("mailsift %s\n", MAILSIFT_VERSION);
      return 0;
    }
    if (arg == "--help") {
      std::fwrite(kHelp.data(), 1, kHelp.size(), stdout);
      return 0;
    }
  }
  std::string failure;
  int status = runOnTerminal(joinedArguments(argc, argv), failure);
  if (!failure.empty()) std::fprintf(stderr, "mailsift: %s\n", failure.c_str());
  return status;
}

}  // namespace ms
