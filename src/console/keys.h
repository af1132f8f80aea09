#pragma once
// A key is a value: a typed character, a named key (F3, Alt+F2, PgDn, Enter, ...), or
// Alt with a letter or digit. The kinds never equal one another, so a typed letter
// can never stand for a function key. The decoder turns terminal input into keys; it
// is pure, so the whole mapping is tested as a table without a terminal.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ms {

// The keys that type no character. F1 to F12 follow one another.
enum class NamedKey : uint8_t {
  f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
  up, down, left, right, home, end, pgUp, pgDn, insert, del,
  centre,  // keypad 5 when it types no digit
  enter, esc, backspace, tab,
};

// Held with a named key. Which forms a key has is the decoder's business: shifted
// cursor keys are the plain ones, Shift+Tab is Tab with shift.
enum class KeyModifier : uint8_t { none, shift, ctrl, alt };

class Key {
 public:
  constexpr Key() = default;  // no key
  // The Unicode character typed.
  static constexpr Key character(char32_t ch) { return Key(Kind::character, KeyModifier::none, ch); }
  static constexpr Key named(NamedKey name, KeyModifier modifier = KeyModifier::none) {
    return Key(Kind::named, modifier, static_cast<char32_t>(name));
  }
  // F1 to F12 by number.
  static constexpr Key function(int number, KeyModifier modifier = KeyModifier::none) {
    return named(static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + number - 1), modifier);
  }
  // Alt with a letter (lower case), digit, "-" or "=".
  static constexpr Key alt(char32_t ch) { return Key(Kind::altCharacter, KeyModifier::alt, ch); }

  constexpr bool isCharacter() const { return kind_ == Kind::character; }
  // The character typed; 0 for every other key, which no table binds.
  constexpr char32_t character() const { return isCharacter() ? value_ : 0; }
  constexpr bool isNamed() const { return kind_ == Kind::named; }
  constexpr NamedKey name() const { return static_cast<NamedKey>(value_); }  // when isNamed()
  constexpr KeyModifier modifier() const { return modifier_; }
  constexpr bool isAlt() const { return kind_ == Kind::altCharacter; }
  constexpr char32_t altCharacter() const { return isAlt() ? value_ : 0; }

  constexpr bool operator==(const Key&) const = default;

 private:
  enum class Kind : uint8_t { none, character, named, altCharacter };
  constexpr Key(Kind kind, KeyModifier modifier, char32_t value) : kind_(kind), modifier_(modifier), value_(value) {}

  Kind kind_ = Kind::none;
  KeyModifier modifier_ = KeyModifier::none;
  char32_t value_ = 0;
};

// Either case of an ASCII letter, as the key tables accept letters.
constexpr bool isLetterKey(const Key& key, char letter) {
  const char32_t ch = key.character();
  return ch == static_cast<char32_t>(letter) || ch == static_cast<char32_t>(letter ^ 0x20);
}

// A character as the keyboard gives it: Enter (13), Esc (27), Backspace (8, 127) and
// Tab (9) are named keys; every other character, control codes included, is itself.
// No key for NUL.
Key keyOfCharacter(char32_t ch);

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

// The keys of input that arrived together. An ESC followed at once by more input
// starts a sequence (ESC O P, ESC [ 1 1 ~, ESC [ 1 ; 3 P, ...) or, before a letter,
// digit or key, stands for Alt; an ESC on its own is the Esc key. Input that is no
// key (unknown sequences, NUL) gives nothing.
std::vector<Key> decodeInput(std::span<const TermInput> input);

}  // namespace ms
