#pragma once
// The narrow view of the program that screens, prompts and menus draw through.

#include <functional>

#include "state/settings.h"
#include "console/console.h"
#include "console/palette.h"

namespace ms {

struct Ui {
  Console& console;
  const Palette& palette;
  Settings& settings;
  Phase& phase;
  // Draws the message screen's information line; set while a reading pass runs.
  std::function<void()> drawInfoLine;
  // Closes every open file before the program ends.
  std::function<void()> closeFiles;
};

inline void setColours(Ui& ui, int fg, int bg) { setColours(ui.console.screen, fg, bg); }

// The sound a setting toggle asked for: refused or noted keys beep whatever the sound
// setting; the sound-on tune plays only because sound has just come on.
inline void giveFeedback(Ui& ui, ToggleFeedback feedback) {
  if (feedback == ToggleFeedback::beep) beep(ui.console);
  if (feedback == ToggleFeedback::soundOnTune) playTune(ui.console, tunes::soundOnTune);
}

}  // namespace ms
