/*
 * Checks the decoding of terminal input into PC keys with tables of input and expected keys. Small
 * builders turn text and curses key codes into TermInput lists, which are joined with + and handed
 * to decodeInput in one call. One parameterised test runs all three tables: curses key codes,
 * plain characters and escape sequences. As each list is complete, its end also tells the decoder
 * that nothing more follows a pending ESC.
 */
#include "console/keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include "support/case_name.h"
#include "support/test_keys.h"

namespace ms {
namespace {

using namespace std::string_literals;
using testing::chr;
using testing::fn;
using testing::named;
using enum NamedKey;
using enum KeyModifier;

// One input per code point, as if each character had been read singly; an escape sequence
// therefore reaches the decoder in pieces.
std::vector<TermInput> typed(std::u32string_view text) {
  std::vector<TermInput> in;
  for (char32_t ch : text) in.push_back(termCharacter(ch));
  return in;
}

// The left list is taken by value and extended, so chains of + keep the order in which the keys
// were pressed.
std::vector<TermInput> operator+(std::vector<TermInput> a, const std::vector<TermInput>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The name matters for codes above KEY_MAX, which curses hands out at run time and which mean
// nothing by themselves.
std::vector<TermInput> key(int code, std::string name = {}) { return {termKey(code, std::move(name))}; }

struct Case {
  const char* name;
  std::vector<TermInput> input;
  std::vector<Key> keys;
};

// Shared by the three tables; the prefix given at each instantiation keeps their tests apart.
class KeysTable : public ::testing::TestWithParam<Case> {};

TEST_P(KeysTable, DecodesToKeys) {
  EXPECT_EQ(decodeInput(GetParam().input), GetParam().keys) << GetParam().name;
}

// Modified function keys are numbered in steps of 12: KEY_F(13) is Shift+F1, KEY_F(25) Ctrl+F1 and
// KEY_F(49) Alt+F1, so KEY_F(22) is 13 + 9, Shift+F10. In names such as "kUP3" the last digit is
// the modifier: 3 is Alt, 5 Ctrl, and 7 and 8 contain both, where Alt wins. Shift on a cursor key
// is dropped.
const Case kCursesKeys[] = {
    {"F1 and F10", key(KEY_F(1)) + key(KEY_F(10)), {fn(1), fn(10)}},
    {"F11, F12", key(KEY_F(11)) + key(KEY_F(12)), {fn(11), fn(12)}},
    {"Shift+F1, Shift+F10", key(KEY_F(13)) + key(KEY_F(22)), {fn(1, shift), fn(10, shift)}},
    {"Ctrl+F1", key(KEY_F(25)), {fn(1, ctrl)}},
    {"Alt+F1, Alt+F10 as tmux reports them", key(KEY_F(49)) + key(KEY_F(58)), {fn(1, alt), fn(10, alt)}},
    {"cursor block",
     key(KEY_UP) + key(KEY_PPAGE) + key(KEY_LEFT) + key(KEY_RIGHT) + key(KEY_DOWN) + key(KEY_NPAGE) +
         key(KEY_HOME) + key(KEY_END),
     {named(up), named(pgUp), named(left), named(right), named(down), named(pgDn), named(home), named(end)}},
    {"shifted cursor keys are the plain ones", key(KEY_SR) + key(KEY_SNEXT), {named(up), named(pgDn)}},
    {"keys numbered at run time, by name", key(KEY_MAX + 7, "kUP3") + key(KEY_MAX + 9, "kNXT5"),
     {named(up, alt), named(pgDn, ctrl)}},
    {"Ctrl+Alt keys numbered at run time are Alt", key(KEY_MAX + 11, "kDN7") + key(KEY_MAX + 12, "kLFT8"),
     {named(down, alt), named(left, alt)}},
    {"an unknown run-time key is dropped", key(KEY_MAX + 3, "kfoo"), {}},
    {"Backspace and keypad Enter", key(KEY_BACKSPACE) + key(KEY_ENTER), {named(backspace), named(enter)}},
    {"a key with no PC key is dropped", key(KEY_MOUSE), {}},
};
INSTANTIATE_TEST_SUITE_P(CursesKeys, KeysTable, ::testing::ValuesIn(kCursesKeys), testing::ByName());

// The NUL case needs the s suffix: as a plain literal it would become an empty view, and the test
// would pass without any input.
const Case kCharacters[] = {
    {"letters, Enter, Tab and the other control codes", typed(U"Nn\r\t\x01"),
     {chr('N'), chr('n'), named(enter), named(tab), chr(1)}},
    {"DEL and BS are Backspace", typed(U"\x7f\b"), {named(backspace), named(backspace)}},
    // As typed, never as the code page 437 byte: 0xA0 and 0xA4 were F2 and F6 in the
    // old numbering of 100 + the scan code.
    {"non-ASCII letters are the characters typed", typed(U"\u00e1\u00f1\u00e9\u00d6"),
     {chr(U'\u00e1'), chr(U'\u00f1'), chr(U'\u00e9'), chr(U'\u00d6')}},
    {"characters code page 437 lacks are keys too", typed(U"\u20ac\u263a"), {chr(U'\u20ac'), chr(U'\u263a')}},
    {"NUL is no key", typed(U"\0"s), {}},
};
INSTANTIATE_TEST_SUITE_P(Characters, KeysTable, ::testing::ValuesIn(kCharacters), testing::ByName());

// The number after the semicolon is 1 plus a sum of 1 for Shift, 2 for Alt, 4 for Ctrl and 8 for
// Meta. In "[1;7P" 7 - 1 = 6 is Alt and Ctrl, which gives Alt; 13 - 1 = 12 is Meta and Ctrl, also
// Alt. The numbers before "~" have gaps: 15 is F5, but 21 is F10 and 24 is F12, so no single
// offset converts them. ESC before a letter gives Alt with the letter in lower case, and a literal
// is split after "\x1b" where a following digit would be read as part of the escape.
const Case kEscapes[] = {
    {"ESC alone is Esc", typed(U"\x1b"), {named(esc)}},
    {"two ESCs are two Escs", typed(U"\x1b\x1b"), {named(esc), named(esc)}},
    {"SS3 F1-F4", typed(U"\x1bOP\x1bOS"), {fn(1), fn(4)}},
    {"vt220 F1, F5, F10, F12", typed(U"\x1b[11~\x1b[15~\x1b[21~\x1b[24~"), {fn(1), fn(5), fn(10), fn(12)}},
    {"xterm Alt+F1, Alt+F10", typed(U"\x1b[1;3P\x1b[21;3~"), {fn(1, alt), fn(10, alt)}},
    {"xterm Shift+F1, Ctrl+F5", typed(U"\x1b[1;2P\x1b[15;5~"), {fn(1, shift), fn(5, ctrl)}},
    {"old xterm modifier in SS3", typed(U"\x1bO3Q"), {fn(2, alt)}},
    // The old keyboard gives Alt's code whenever Alt is down, Ctrl with it or not; Meta
    // is the Alt of some terminals.
    {"xterm Ctrl+Alt, Ctrl+Alt+Shift and Meta are Alt", typed(U"\x1b[1;7P\x1b[15;8~\x1b[1;9Q\x1b[1;13R"),
     {fn(1, alt), fn(5, alt), fn(2, alt), fn(3, alt)}},
    {"Ctrl+Alt and Meta cursor keys are Alt", typed(U"\x1b[1;7A\x1b[6;8~\x1b[1;9D"),
     {named(up, alt), named(pgDn, alt), named(left, alt)}},
    {"cursor keys, both forms", typed(U"\x1b[A\x1bOB\x1b[5~\x1b[6~\x1b[H\x1b[4~"),
     {named(up), named(down), named(pgUp), named(pgDn), named(home), named(end)}},
    {"Alt+Up, Ctrl+Left", typed(U"\x1b[1;3A\x1b[1;5D"), {named(up, alt), named(left, ctrl)}},
    {"Linux console F1, F5", typed(U"\x1b[[A\x1b[[E"), {fn(1), fn(5)}},
    {"rxvt Shift+F2 and Ctrl+F1", typed(U"\x1b[12$\x1b[11^"), {fn(2, shift), fn(1, ctrl)}},
    {"ESC ESC + sequence is Alt", typed(U"\x1b\x1b[11~\x1b\x1bOQ"), {fn(1, alt), fn(2, alt)}},
    {"ESC + a key ncurses decoded is Alt", typed(U"\x1b") + key(KEY_F(2)) + typed(U"\x1b") + key(KEY_DOWN),
     {fn(2, alt), named(down, alt)}},
    {"ESC + letter or digit is Alt", typed(U"\x1bx\x1bQ\x1b" "1\x1bw"),
     {Key::alt('x'), Key::alt('q'), Key::alt('1'), Key::alt('w')}},
    {"ESC + other character: Esc, then the character", typed(U"\x1b!\x1b\r"),
     {named(esc), chr('!'), named(esc), named(enter)}},
    {"Shift+Tab", typed(U"\x1b[Z") + key(KEY_BTAB), {named(tab, shift), named(tab, shift)}},
    {"keypad in application mode", typed(U"\x1bOM\x1bOp\x1bOy\x1bOk"), {named(enter), chr('0'), chr('9'), chr('+')}},
    {"unknown and cut-short sequences are dropped, what follows survives",
     typed(U"\x1b[200~a\x1b[?1;2c" "b\x1b[1;"), {chr('a'), chr('b')}},
    {"ESC O alone is Alt+O", typed(U"\x1bO"), {Key::alt('o')}},
};
INSTANTIATE_TEST_SUITE_P(Escapes, KeysTable, ::testing::ValuesIn(kEscapes), testing::ByName());

}  // namespace
}  // namespace ms
