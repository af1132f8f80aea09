#pragma once
// The top of the program after start-up: the menus choose a download file and the
// settings, then a reading pass reads it, and again. It never returns: the program
// ends by throwing ProgramEnd from the exit question or a fatal error.

#include "app/app.h"

namespace ms {

[[noreturn]] void runControlLoop(App& app);

// The menus, until the user starts a pass. Until the menus exist it says so on row 1
// and Esc ends the program.
void runMenus(App& app);

}  // namespace ms
