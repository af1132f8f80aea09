#pragma once
// Unicode's character classes and simple case mapping, as the search of a capture in
// any encoding but code page 437 uses them, and the width a character takes on a
// terminal. The answers come from libunistring; those of the Basic Multilingual Plane,
// where nearly every character of a capture lies, are kept in a table built once.

#include <cstdint>

namespace ms {

// A letter: general category L (Lu, Ll, Lt, Lm, Lo).
bool isUnicodeLetter(char32_t c);
// An upper-case or title-case letter (Lu, Lt).
bool isUpperOrTitleLetter(char32_t c);
// The simple upper-case mapping: one character for one, the character itself when it
// has none.
char32_t simpleUpper(char32_t c);
// The three answers the search asks of a character, at once, from the table of the
// Basic Multilingual Plane without a call where it can.
struct CharacterClass {
  char32_t upper;
  bool letter;
  bool upperOrTitle;
};
CharacterClass classOutsideThePlane(char32_t c);

struct PlaneClasses {
  static constexpr uint8_t kLetter = 1, kUpperOrTitle = 2, kOneColumn = 4;
  uint8_t flags[0x10000];
  char16_t upper[0x10000];  // the upper case of a BMP character stays in it
};
const PlaneClasses& planeClasses();

inline CharacterClass classOf(char32_t c, const PlaneClasses& plane) {
  if (c >= 0x10000) [[unlikely]]
    return classOutsideThePlane(c);
  const uint8_t f = plane.flags[c];
  return {plane.upper[c], bool(f & PlaneClasses::kLetter), bool(f & PlaneClasses::kUpperOrTitle)};
}

// A character a terminal draws as itself in exactly one column: assigned, printable,
// not combining, not wide, no control or format character, no private use.
bool drawnInOneColumn(char32_t c);

}  // namespace ms
