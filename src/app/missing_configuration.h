#pragma once
// The box that says where the configuration files must be, shown when neither
// MAILSIFT.DAT nor MAILDRAW.DAT is there.

#include "console/console.h"
#include "console/palette.h"

namespace ms {

// Plays the alert whatever the sound setting (none is read yet) and draws the box on
// rows 8 to 15.
void showMissingConfiguration(Console& console, const Palette& palette, bool monochromePalette);

}  // namespace ms
