#pragma once
// The narrow view of the program that screens, prompts and menus draw through.

#include <functional>

#include "app/state/settings.h"
#include "console/console.h"
#include "console/palette.h"

namespace ms {

struct Ui {
  Console& console;
  const Palette& palette;
  Settings& settings;
  int& phase;
  // Draws the message screen's information line; set while a reading pass runs.
  std::function<void()> drawInfoLine;
  // Closes every open file before the program ends.
  std::function<void()> closeFiles;
};

inline void setColours(Ui& ui, int fg, int bg) { setColours(ui.console.screen, fg, bg); }

}  // namespace ms
