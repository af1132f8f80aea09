#pragma once
// The front end users see: ncursesw on the terminal. It shows the visible page of the
// model at the top left of the terminal, turns terminal input into keys, and
// hands the terminal back in its own state when it closes, however the program ends.

#include <cstdio>
#include <memory>

#include "console/frontend.h"
#include "console/terminal_refusal.h"

namespace ms {

// On the program's own terminal (stdin, stdout, $TERM). Throws TerminalRefused when
// there is no terminal it can drive, std::runtime_error when one is open already.
// One terminal front end is open at a time.
std::unique_ptr<Frontend> openTerminalFrontend();
// On a given terminal of a given type, such as a pseudo-terminal in a test.
std::unique_ptr<Frontend> openTerminalFrontend(const char* termType, std::FILE* out, std::FILE* in);

// How a cell of the model looks on a curses terminal.
struct CursesLook {
  int fg = -1;  // curses colour numbers; -1 on a terminal without colours
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool hidden = false;  // drawn as a blank
  bool operator==(const CursesLook&) const = default;
};
// `colours` is the terminal's COLORS: with 16 or more the bright eight are colours of
// their own, with fewer they are the dark ones in bold. Without colours the cell is
// shown the way a monochrome adapter shows its attribute.
CursesLook cursesLook(const Cell& cell, int colours, bool hasColours);

// What a cell is drawn as in place of its code page 437 glyph: its own character, on
// a UTF-8 terminal, when that is one a terminal draws in one column (whatever put it
// in the cell); 0 otherwise. Without a UTF-8 locale every cell keeps its code page
// 437 glyph, the replacement glyph for a character the page lacks.
char32_t ownGlyphShown(const Cell& cell, bool utf8Terminal);

}  // namespace ms
