#pragma once
// The pieces every help screen is drawn from: the page cleared to the backdrop with
// its hint, the framed box with its shadow, and text placed in given colours.

#include <string_view>

#include "help/help_view.h"

namespace ms {

constexpr std::string_view kHelpHint = " PgUp/PgDn/Esc ";

// Text page 3 active and visible (page 0 stays on a single-page display), boxText on
// backdrop over the whole page.
void startHelpPage(HelpView& h);
// The hint at row 1 from column 65, accent on boxText.
void drawHelpHint(HelpView& h);

// The start of the two framed screens: the page, its hint, the box's top on row 5
// and `title` on row 6.
void startFramedHelpScreen(HelpView& h, std::string_view title);

// `utf8` in code page 437 at row and column, in fg on bg.
void writeHelpText(HelpView& h, int row, int column, std::string_view utf8, int fg, int bg);

// "╔", 72 × "═", "╗" from `column`.
void drawHelpBoxTop(HelpView& h, int row, int column);
// "║", 72 blanks, "║" from `column`.
void drawHelpBoxRow(HelpView& h, int row, int column = 4);
// "╚", 72 × "═", "╝" from column 4, and the shadow: columns 78 and 79 of rows 6 to
// `lastShadowRow`, and that row from column 6 to 79.
void drawHelpBoxBottom(HelpView& h, int row, int lastShadowRow);

}  // namespace ms
