#pragma once
// Help from opening to leaving: H on the message screen and in the set-up menu. Help
// opens on the screen shown last, the page keys turn the three screens, Esc leaves,
// and what help covered is put back before the caller reads keys again. Nothing else
// runs meanwhile: the reader's search waits until help is left.

#include <functional>

#include "help/help_view.h"
#include "viewer/pass_view.h"

namespace ms {

// Opens help (at once when text page 3 still holds the last screen), turns the screens
// until Esc, then calls `leave` to put back what help covered.
void showHelp(HelpView& h, const std::function<void()>& leave);

// H on the message screen. Leaving shows the page that was in view again; text page 3
// gets back the message page it held (help stays there, intact, when the message has
// no page for it).
void showHelpOnMessageScreen(PassView& pv, bool monochromePalette);

// H in the set-up menu. Leaving shows the menu again: page 0 still holds it, or on a
// single-page display the title screen with the set-up menu is drawn again.
void showHelpOnSetUpMenu(HelpView& h);

}  // namespace ms
