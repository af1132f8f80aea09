#pragma once
// The sixteen named colours every screen draws with, chosen once at start-up.

#include <string_view>

namespace ms {

struct Palette {
  int backdrop = 0;
  int boxBackground = 0;
  int infoLineBackground = 0;
  int menuBackdrop = 0;
  int accent = 0;
  int promptBackground = 0;
  int boxText = 0;
  int shadow = 0;
  int highlight = 0;
  int infoLineText = 0;
  int blinkingNotice = 0;
  int blinkingHelpWord = 0;
  int actionText = 0;
  int blinkingActionText = 0;
  int messageText = 0;
  int messageBackground = 0;
};

constexpr std::string_view kColourPaletteLine = "0,1,2,3,4,4,7,8,10,15,20,23,15,31,3,0";
constexpr std::string_view kMonochromePaletteLine = "0,0,7,7,0,7,7,15,15,0,16,23,0,16,7,0";

// The sixteen values of a line, in entry order.
Palette paletteFromLine(std::string_view line);
Palette loadPalette(bool monochromePalette);

}  // namespace ms
