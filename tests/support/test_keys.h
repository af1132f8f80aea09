#pragma once
// Keys for the tests: short makers, and a key as a person writes it ("Alt+F1", "PgDn",
// "'n'", "U+00E1"), which key_echo shows and a failed comparison of keys prints.

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"

namespace ms {

namespace testing {
constexpr Key chr(char32_t ch) { return Key::character(ch); }
constexpr Key named(NamedKey k, KeyModifier modifier = KeyModifier::none) { return Key::named(k, modifier); }
constexpr Key fn(int number, KeyModifier modifier = KeyModifier::none) { return Key::function(number, modifier); }
constexpr Key altFn(int number) { return Key::function(number, KeyModifier::alt); }
// Each ASCII character one key, as the terminal gives them ("\r" is Enter).
inline std::vector<Key> keysOf(std::string_view chars) {
  std::vector<Key> keys;
  for (char c : chars) keys.push_back(keyOfCharacter(static_cast<unsigned char>(c)));
  return keys;
}
// Keys no screen binds, some once taken for others: á and ñ were F2 and F6 (their code
// page 437 bytes, 160 and 164, are 100 + those keys' scan codes), Shift+Tab was "s"
// and Alt+W "u"; é and Ö stand for the rest of the upper half.
inline std::vector<Key> keysOfNoTable() {
  return {chr(U'\u00e1'), chr(U'\u00f1'), chr(U'\u00e9'), chr(U'\u00d6'), named(NamedKey::tab, KeyModifier::shift),
          Key::alt('w')};
}
// Every character from U+0080 to U+FFFF but the surrogates, which no key types: each
// one key.
inline std::vector<Key> charactersBeyondAscii() {
  std::vector<Key> keys;
  for (char32_t ch = 0x80; ch <= 0xffff; ++ch)
    if (ch < 0xd800 || ch > 0xdfff) keys.push_back(chr(ch));
  return keys;
}
}  // namespace testing

inline std::string keyLabel(const Key& key) {
  static constexpr const char* kNames[] = {"F1",    "F2",   "F3",   "F4",     "F5",     "F6",   "F7",
                                           "F8",    "F9",   "F10",  "F11",    "F12",    "Up",   "Down",
                                           "Left",  "Right", "Home", "End",   "PgUp",   "PgDn", "Insert",
                                           "Delete", "Centre", "Enter", "Esc", "Backspace", "Tab"};
  static constexpr const char* kModifiers[] = {"", "Shift+", "Ctrl+", "Alt+"};
  auto shown = [](char32_t ch) {
    if (ch > 32 && ch < 127) return std::string(1, '\'') + static_cast<char>(ch) + '\'';
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
    return std::string(code);
  };
  if (key.isCharacter()) return shown(key.character());
  if (key.isAlt()) return "Alt+" + shown(key.altCharacter());
  if (key.isNamed()) return kModifiers[static_cast<int>(key.modifier())] + std::string(kNames[static_cast<int>(key.name())]);
  return "no key";
}

// For GoogleTest's messages.
inline void PrintTo(const Key& key, std::ostream* os) { *os << keyLabel(key); }

}  // namespace ms
