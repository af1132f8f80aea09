#pragma once
// Row 25 has one writer. While the message screen is up the information line owns the
// row, otherwise the menus' blank row does; questions, notices, marks and error
// messages borrow it by handing their content here as a value, and restoreBottomLine
// gives it back to its owner.

#include <optional>
#include <string>
#include <string_view>

#include "console/palette.h"
#include "console/text_screen.h"
#include "viewer/row_content.h"
#include "viewer/ui.h"

namespace ms {

// Writes `content` on row 25 of the active text page: the one maker of a BottomRowPen,
// so nothing else writes on row 25.
void drawBottomRow(TextScreen& s, const RowContent& content);

// Blanks from the cursor up to column 80 and one blank in column 80, in the text area:
// what a row's text leaves after it, so nothing of what stood there shows through.
void padToRowEnd(TextScreen& s);

// A question or notice: blanks from column 1 up to `column`, `text` in infoLineText
// on promptBackground, then `suffix` in blinkingActionText on promptBackground, padded
// to the row's end.
RowContent promptRow(const Palette& p, int column, std::string_view text, std::string_view suffix = {});

// promptRow drawn.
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
