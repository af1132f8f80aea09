#pragma once
// Start-up: the display flags, the palette, the settings' start values and the
// configuration, with the error handler routing every failure.

#include <string>
#include <string_view>

#include "app/app.h"

namespace ms {

// Runs on a console already made (terminal or headless), with its command line set.
// Returns ready for the control loop; ends the program (ProgramEnd) when the
// configuration cannot be read.
void startUp(App& app);

}  // namespace ms
