#pragma once
// The top of the program after start-up: the menus choose a download file and the
// settings, then a reading pass reads it, and again. It never returns: the program
// ends by throwing ProgramEnd from the exit question or a fatal error.

#include "app/app.h"

namespace ms {

[[noreturn]] void runControlLoop(App& app);

}  // namespace ms
