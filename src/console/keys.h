#pragma once
// Terminal input turned into the PC's key text: one character for an ordinary key, or
// "\0" + scan code for an extended key. Pure, so the whole mapping is tested as a table
// without a terminal; the terminal front end only collects what ncurses hands it.

#include <span>
#include <string>
#include <vector>

namespace ms {

// One thing ncurses answered: a character (get_wch gave OK) or a key code
// (KEY_CODE_YES). `keyName` is keyname() of codes ncurses numbers at run time, such
// as "kUP3" for Alt+Up, which have no fixed constant.
struct TermInput {
  int key = 0;       // an ncurses KEY_* code, or 0 for a character
  char32_t ch = 0;   // the character when key is 0
  std::string keyName;
};
TermInput termCharacter(char32_t ch);
TermInput termKey(int cursesKey, std::string keyName = {});

// The PC key texts of input that arrived together. An ESC followed at once by more
// input starts a sequence (ESC O P, ESC [ 1 1 ~, ESC [ 1 ; 3 P, ...) or, before a
// letter, digit or key, stands for Alt; an ESC on its own is the Esc key. Input with
// no PC key (unknown sequences, characters code page 437 lacks) gives nothing.
std::vector<std::string> decodeInput(std::span<const TermInput> input);

// "\0" + scan code.
std::string extendedKey(int scanCode);

}  // namespace ms
