#pragma once
// The narrow view of the program that screens, prompts and menus draw through.

#include <functional>

#include "viewer/shared_screen.h"

#include "state/settings.h"
#include "console/console.h"
#include "console/palette.h"

namespace ms {

struct Ui {
  Console& console;
  const Palette& palette;
  Settings& settings;
  Phase& phase;
  // Who gives row 25 and text page 3 back, and who closes the open files.
  SharedScreen& shared;
};

inline void setColours(Ui& ui, int fg, int bg) { setColours(ui.console.screen, fg, bg); }

// The sound a setting toggle asked for: refused or noted keys beep whatever the sound
// setting; the sound-on tune plays only because sound has just come on.
inline void giveFeedback(Ui& ui, ToggleFeedback feedback) {
  if (feedback == ToggleFeedback::beep) beep(ui.console);
  if (feedback == ToggleFeedback::soundOnTune) playTune(ui.console, tunes::soundOnTune);
}

}  // namespace ms
