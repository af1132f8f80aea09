#pragma once
// The pieces the menu screens share: the box characters, the rows of the menu box,
// text written at a place in given colours, the centred headings, and names made fit
// to be shown.

#include <string>
#include <string_view>

#include "viewer/ui.h"

namespace ms {

namespace box {
constexpr char topLeft = '\xC9';      // ╔
constexpr char horizontal = '\xCD';   // ═
constexpr char topRight = '\xBB';     // ╗
constexpr char vertical = '\xBA';     // ║
constexpr char teeLeft = '\xC7';      // ╟
constexpr char thin = '\xC4';         // ─
constexpr char teeRight = '\xB6';     // ╢
constexpr char bottomLeft = '\xC8';   // ╚
constexpr char bottomRight = '\xBC';  // ╝
constexpr char tabLeft = '\xB5';      // ╡
constexpr char tabRight = '\xC6';     // ╞
}  // namespace box

constexpr int kBoxInnerWidth = 74;  // columns 4 to 77

// " ║", 74 blanks, "║ ": the empty inner line of the menu box, from column 2.
std::string boxBlankLine();
// A row of the menu box from column 2: " ║", `inner` padded (or cut) to 74, "║ ".
std::string boxLine(std::string_view inner);
// " ╚", 74 × "═", "╝ ".
std::string boxBottomLine();

// Writes `text` at row and column in the given colours; the colours stay set.
void writeAt(Ui& ui, int row, int column, std::string_view text, int fg, int bg);
// A box row (see boxLine) at column 2 in boxText on boxBackground.
void drawBoxRow(Ui& ui, int row, std::string_view inner);

// Where a heading of `fixedLength` characters followed by a name of `nameLength`
// starts: 40 − (fixed + n) / 2, a half rounded to the even column.
int headingColumn(int fixedLength, int nameLength);
// Row 8 of both menus: `fixedText` in boxText, then `name` in highlight, centred.
// A name too long for the box keeps its end behind "...", so the row stays whole.
void drawHeading(Ui& ui, std::string_view fixedText, std::string_view name);

// readTypedLine at the cursor, inside a box row: whatever the editor leaves outside
// columns 2 to 79 of that row and on the rows below it (text wrapping past the
// border, "Redo from start") is put back as it was; the caller redraws the row.
std::string readFieldInBox(Ui& ui, std::string_view prompt = {});
// The same with readTypedText: UTF-8 text.
std::string readTextInBox(Ui& ui, std::string_view prompt = {});

// At most `width` characters: a longer text keeps its end behind "...".
std::string keepEnd(std::string_view text, size_t width);
std::u32string keepEnd(std::u32string_view text, size_t width);
// A host name or path as the screen can show it: UTF-8 to code page 437, and
// control characters (a file name may hold any byte but "/") shown as "?".
std::string shownName(std::string_view name);
// The same a character a cell, as writeCharactersAt shows it: each character of the
// UTF-8 name itself (a cell draws it when it takes one column, else ■), a control
// character or a byte of no UTF-8 as "?".
std::u32string shownCharacters(std::string_view name);
// Writes characters at row and column in the given colours, one cell each (see
// writeCharacters); the colours stay set.
void writeCharactersAt(Ui& ui, int row, int column, std::u32string_view text, int fg, int bg);

}  // namespace ms
