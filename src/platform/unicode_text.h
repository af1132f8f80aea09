#pragma once
// Unicode's character classes and simple case mapping, as the search of a capture in
// any encoding but code page 437 uses them, and the width a character takes on a
// terminal. The answers come from libunistring; those of the Basic Multilingual Plane,
// where nearly every character of a capture lies, are kept in a table filled a block
// of 256 characters at a time, as characters of the block are first asked for.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ms {

// A letter: general category L (Lu, Ll, Lt, Lm, Lo).
bool isUnicodeLetter(char32_t c);
// A lower-case letter (Ll). A letter of a script without case (Lo: Hebrew, Arabic,
// the CJK ideographs, Thai), a modifier letter and a title-case one are not.
bool isLowerCaseLetter(char32_t c);
// A combining mark (Mn, Mc, Me): it belongs to the character before it.
bool isCombiningMark(char32_t c);
// The simple upper-case mapping: one character for one, the character itself when it
// has none.
char32_t simpleUpper(char32_t c);
// The upper case the search compares by: the simple mapping, with the letters that
// only the full mappings or the singleton decompositions join taken as one: ß as ẞ,
// the Kelvin sign as K, the Ohm sign as Ω, the Ångström sign as Å. Nothing else of
// full case folding (which would join Turkish ı with i).
char32_t searchUpper(char32_t c);
// Text in Unicode's canonical composed form (NFC) or decomposed form (NFD).
std::u32string canonicalForm(std::u32string_view text, bool composed);
// The three answers the search asks of a character, at once, from the table of the
// Basic Multilingual Plane without a call where it can.
struct CharacterClass {
  char32_t upper;  // searchUpper
  bool glued;      // a letter or a combining mark: no word ends or begins beside it
  bool lowerCase;
};
// The same asked of the library, without the table: for a character outside the plane,
// or a few asked once.
CharacterClass classByLibrary(char32_t c);

struct PlaneClasses {
  static constexpr uint8_t kLetter = 1, kLowerCase = 2, kOneColumn = 4, kMark = 8;
  uint8_t flags[0x10000];
  char16_t upper[0x10000];  // searchUpper of a BMP character stays in it
};
// The whole table, every block filled (once, by whichever thread asks first).
const PlaneClasses& planeClasses();
// How many blocks of 256 characters the table has filled so far.
size_t filledPlaneBlocks();

inline CharacterClass classOf(char32_t c, const PlaneClasses& plane) {
  if (c >= 0x10000) [[unlikely]]
    return classByLibrary(c);
  const uint8_t f = plane.flags[c];
  return {plane.upper[c], bool(f & (PlaneClasses::kLetter | PlaneClasses::kMark)), bool(f & PlaneClasses::kLowerCase)};
}

// A character a terminal draws as itself in exactly one column: assigned, printable,
// not combining, not wide, no control or format character, no private use.
bool drawnInOneColumn(char32_t c);

}  // namespace ms
