#pragma once
// Unicode's character classes and simple case mapping, as the search of a capture in
// any encoding but code page 437 uses them, and the width a character takes on a
// terminal. The answers come from libunistring; those of the Basic Multilingual Plane,
// where nearly every character of a capture lies, are kept in a table built once.

namespace ms {

// A letter: general category L (Lu, Ll, Lt, Lm, Lo).
bool isUnicodeLetter(char32_t c);
// An upper-case or title-case letter (Lu, Lt).
bool isUpperOrTitleLetter(char32_t c);
// The simple upper-case mapping: one character for one, the character itself when it
// has none.
char32_t simpleUpper(char32_t c);
// A character a terminal draws as itself in exactly one column: assigned, printable,
// not combining, not wide, no control or format character, no private use.
bool drawnInOneColumn(char32_t c);

}  // namespace ms
