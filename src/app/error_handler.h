#pragma once
// The one handler for every failure of a file, device or directory operation,
// installed into App::errorRoute at start-up. It decides by the error number and
// `phase`: retry, continue, abandon the step (after a message on row 25 that waits
// for Enter), or end the program.

#include "app/app.h"

namespace ms {

// Exit statuses besides 0, the user's own way out.
constexpr int kExitStartUpFailed = 1;  // no usable configuration
constexpr int kExitFatalError = 2;     // the final report of an unexpected error

Resume handleError(App& app, const DosError& error);

// Closes every file and ends the program with kExitStartUpFailed.
[[noreturn]] void endAfterStartUpFailure(App& app);

}  // namespace ms
