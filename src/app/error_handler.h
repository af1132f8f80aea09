#pragma once
// The one handler for every failure of a file, device or directory operation,
// installed into App::errorRoute at start-up. It decides by the error number and
// `phase`: retry, continue, abandon the step (after a message on row 25 that waits
// for Enter), or end the program.

#include "app/app.h"

namespace ms {

// Exit statuses besides 0, the user's own way out.
constexpr int kExitStartUpFailed = 1;  // no usable configuration, or no terminal to draw on
constexpr int kExitFatalError = 3;     // the final report: nothing could go on (2 is a usage error)

// What the handler does, by error number and phase: the whole decision as one table.
enum class ErrorAction {
  tryOtherConfiguration,  // 53 at start-up: MAILDRAW.DAT after MAILSIFT.DAT, then the box
  noFileToStartWith,      // 53 while the title screen carries the set-up menu
  badConfiguration,       // 62 at start-up: the configuration ends too early
  abandonQuietly,         // 62 elsewhere: the reader meets its own ends
  dropBookmark,           // 63: a stored position of 0 or less
  messageThenAbandon,     // a row-25 message acknowledged with Enter; the step is given up
  finalReport,            // anything else: the report, then the end
};
ErrorAction errorActionFor(int number, Phase phase);

Resume handleError(App& app, const DosError& error);

// Closes every file and ends the program with kExitStartUpFailed; `note` goes to
// stderr after the terminal is restored.
[[noreturn]] void endAfterStartUpFailure(App& app, std::string note);

}  // namespace ms
