#pragma once
// Row 25 is shared. While the message screen is up the information line owns it,
// otherwise the menus' blank row does; questions, notices and error messages borrow it
// through these functions, and restoreBottomLine gives it back to its owner.

#include <optional>
#include <string>
#include <string_view>

#include "viewer/ui.h"

namespace ms {

// Blanks from the cursor up to column 80 and one blank in column 80: what a row-25 text
// leaves after it, so nothing of the owner's row shows through.
void padToRowEnd(TextScreen& s);

// Row 25 from column 1: blanks up to `column`, `text` in infoLineText on
// promptBackground, then `suffix` in blinkingActionText on promptBackground, padded to
// the row's end.
void writeBottomRow(Ui& ui, int column, std::string_view text, std::string_view suffix = {});

// A notice that waits: with no `untilKey` any key ends it, otherwise keys are read
// until that one comes.
struct RowNotice {
  int column = 1;
  std::string text;
  std::string suffix;
  std::optional<Key> untilKey = std::nullopt;
};

// Borrows row 25 for the notice, waits, and gives row 25 back.
void showRowNotice(Ui& ui, const RowNotice& notice);

// Row 25 back to its owner: the information line while the message screen is up,
// otherwise blanks in the menu colours.
void restoreBottomLine(Ui& ui);

}  // namespace ms
