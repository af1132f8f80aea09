#include "console/keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include "support/case_name.h"

namespace ms {
namespace {

using namespace std::string_literals;

std::vector<TermInput> typed(std::u32string_view text) {
  std::vector<TermInput> in;
  for (char32_t ch : text) in.push_back(termCharacter(ch));
  return in;
}

std::vector<TermInput> operator+(std::vector<TermInput> a, const std::vector<TermInput>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<TermInput> key(int code, std::string name = {}) { return {termKey(code, std::move(name))}; }

std::string ext(int scan) { return extendedKey(scan); }

struct Case {
  const char* name;
  std::vector<TermInput> input;
  std::vector<std::string> keys;
};

class KeysTable : public ::testing::TestWithParam<Case> {};

TEST_P(KeysTable, DecodesToPcKeyTexts) {
  EXPECT_EQ(decodeInput(GetParam().input), GetParam().keys) << GetParam().name;
}

const Case kCursesKeys[] = {
    {"F1 and F10", key(KEY_F(1)) + key(KEY_F(10)), {ext(59), ext(68)}},
    {"F11, F12", key(KEY_F(11)) + key(KEY_F(12)), {ext(133), ext(134)}},
    {"Shift+F1, Shift+F10", key(KEY_F(13)) + key(KEY_F(22)), {ext(84), ext(93)}},
    {"Ctrl+F1", key(KEY_F(25)), {ext(94)}},
    {"Alt+F1, Alt+F10 as tmux reports them", key(KEY_F(49)) + key(KEY_F(58)), {ext(104), ext(113)}},
    {"cursor block",
     key(KEY_UP) + key(KEY_PPAGE) + key(KEY_LEFT) + key(KEY_RIGHT) + key(KEY_DOWN) + key(KEY_NPAGE) +
         key(KEY_HOME) + key(KEY_END),
     {ext(72), ext(73), ext(75), ext(77), ext(80), ext(81), ext(71), ext(79)}},
    {"shifted cursor keys are the plain ones", key(KEY_SR) + key(KEY_SNEXT), {ext(72), ext(81)}},
    {"keys numbered at run time, by name", key(KEY_MAX + 7, "kUP3") + key(KEY_MAX + 9, "kNXT5"),
     {ext(152), ext(118)}},
    {"an unknown run-time key is dropped", key(KEY_MAX + 3, "kfoo"), {}},
    {"Backspace and keypad Enter", key(KEY_BACKSPACE) + key(KEY_ENTER), {"\b", "\r"}},
    {"a key with no PC code is dropped", key(KEY_MOUSE), {}},
};
INSTANTIATE_TEST_SUITE_P(CursesKeys, KeysTable, ::testing::ValuesIn(kCursesKeys), testing::ByName());

const Case kCharacters[] = {
    {"letters, Enter and the control codes", typed(U"Nn\r\t\x01"), {"N", "n", "\r", "\t", "\x01"}},
    {"DEL and BS are Backspace", typed(U"\x7f\b"), {"\b", "\b"}},
    {"upper half through code page 437", typed(U"\u00e9\u2554"), {"\x82", "\xc9"}},
    {"no code page 437 form, or only a control code's glyph: dropped", typed(U"\u20ac\u263a\0"s), {}},
};
INSTANTIATE_TEST_SUITE_P(Characters, KeysTable, ::testing::ValuesIn(kCharacters), testing::ByName());

const Case kEscapes[] = {
    {"ESC alone is Esc", typed(U"\x1b"), {"\x1b"}},
    {"two ESCs are two Escs", typed(U"\x1b\x1b"), {"\x1b", "\x1b"}},
    {"SS3 F1-F4", typed(U"\x1bOP\x1bOS"), {ext(59), ext(62)}},
    {"vt220 F1, F5, F10, F12", typed(U"\x1b[11~\x1b[15~\x1b[21~\x1b[24~"), {ext(59), ext(63), ext(68), ext(134)}},
    {"xterm Alt+F1, Alt+F10", typed(U"\x1b[1;3P\x1b[21;3~"), {ext(104), ext(113)}},
    {"xterm Shift+F1, Ctrl+F5", typed(U"\x1b[1;2P\x1b[15;5~"), {ext(84), ext(98)}},
    {"old xterm modifier in SS3", typed(U"\x1bO3Q"), {ext(105)}},
    {"cursor keys, both forms", typed(U"\x1b[A\x1bOB\x1b[5~\x1b[6~\x1b[H\x1b[4~"),
     {ext(72), ext(80), ext(73), ext(81), ext(71), ext(79)}},
    {"Alt+Up, Ctrl+Left", typed(U"\x1b[1;3A\x1b[1;5D"), {ext(152), ext(115)}},
    {"Linux console F1, F5", typed(U"\x1b[[A\x1b[[E"), {ext(59), ext(63)}},
    {"rxvt Shift+F2 and Ctrl+F1", typed(U"\x1b[12$\x1b[11^"), {ext(85), ext(94)}},
    {"ESC ESC + sequence is Alt", typed(U"\x1b\x1b[11~\x1b\x1bOQ"), {ext(104), ext(105)}},
    {"ESC + a key ncurses decoded is Alt", typed(U"\x1b") + key(KEY_F(2)) + typed(U"\x1b") + key(KEY_DOWN),
     {ext(105), ext(160)}},
    {"ESC + letter or digit is Alt", typed(U"\x1bx\x1bQ\x1b" "1"), {ext(45), ext(16), ext(120)}},
    {"ESC + other character: Esc, then the character", typed(U"\x1b!\x1b\r"), {"\x1b", "!", "\x1b", "\r"}},
    {"Shift+Tab", typed(U"\x1b[Z") + key(KEY_BTAB), {ext(15), ext(15)}},
    {"keypad in application mode", typed(U"\x1bOM\x1bOp\x1bOy\x1bOk"), {"\r", "0", "9", "+"}},
    {"unknown and cut-short sequences are dropped, what follows survives",
     typed(U"\x1b[200~a\x1b[?1;2c" "b\x1b[1;"), {"a", "b"}},
    {"ESC O alone is Alt+O", typed(U"\x1bO"), {ext(24)}},
};
INSTANTIATE_TEST_SUITE_P(Escapes, KeysTable, ::testing::ValuesIn(kEscapes), testing::ByName());

}  // namespace
}  // namespace ms
