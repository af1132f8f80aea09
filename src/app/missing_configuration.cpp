/*
 * Draws a fixed eight-row box by composing each row as a string of one-byte cells and writing it
 * in one go. The colours are set once beforehand and hold for all the rows. Nothing here waits for
 * a key: the caller does that after the box is up.
 */
#include "app/missing_configuration.h"

#include <string>
#include <string_view>

namespace ms {
namespace {

constexpr std::string_view kMissingText = "CAN'T FIND ANY MAIL????.DAT FILES!";

// One row of the box: `left`, `fill` up to the right edge, `right`, and `text` from
// `textColumn` when given. Every cell is written, so the inside takes the background.
void boxRow(TextScreen& s, int row, int leftColumn, int rightColumn, char left, char fill, char right,
            std::string_view text = {}, int textColumn = 0) {
  std::string cells(static_cast<size_t>(rightColumn - leftColumn + 1), fill);
  cells.front() = left;
  cells.back() = right;
  // The text overwrites fill cells one for one, so the row keeps its width only if the text ends
  // before the right edge; a textColumn left of leftColumn would wrap to a huge offset and throw.
  if (!text.empty()) cells.replace(static_cast<size_t>(textColumn - leftColumn), text.size(), text);
  locate(s, row, leftColumn);
  writeText(s, cells);
}

}  // namespace

void showMissingConfiguration(Console& console, const Palette& palette, bool monochromePalette) {
  playTune(console, tunes::alertTune);
  TextScreen& s = console.screen;
  if (monochromePalette)
    setColours(s, palette.accent, palette.boxText);
  else
    setColours(s, palette.boxText, palette.accent);

  const char topLeft = '\xc9', topRight = '\xbb', bottomLeft = '\xc8', bottomRight = '\xbc';
  const char across = '\xcd', down = '\xba';
  // The longest line sets the box width. With 80 columns its 34 characters start at 23, giving
  // edges at 17 and 63; the fixed columns 26 and 28 below rely on these edges.
  int textColumn = (kScreenColumns - static_cast<int>(kMissingText.size()) + 1) / 2;
  int left = textColumn - 6;
  int right = 86 - textColumn;
  boxRow(s, 8, left, right, topLeft, across, topRight);
  boxRow(s, 9, left, right, down, ' ', down);
  boxRow(s, 10, left, right, down, ' ', down, kMissingText, textColumn);
  boxRow(s, 11, left, right, down, ' ', down, "They must be located in the", 26);
  boxRow(s, 12, left, right, down, ' ', down, "default Drive and Directory!", 26);
  boxRow(s, 13, left, right, down, ' ', down);
  boxRow(s, 14, left, right, down, ' ', down, "Press Esc key to exit...", 28);
  boxRow(s, 15, left, right, bottomLeft, across, bottomRight);
}

}  // namespace ms
