#pragma once
// What the cells of a capture's lines stand for. A line holds one byte a character:
// in code page 437 and in any other single-byte page (Latin-1, 850, 866, ...) the
// file's own bytes; in UTF-8 a code page 437 cell a character, with the originals of
// the cells that can stand for two characters kept beside the line
// (scan/text_decoding.h). Every encoding but code page 437 searches by Unicode's
// letters and case; code page 437 keeps the letters A to Z.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "config/configuration.h"
#include "platform/code_page.h"
#include "state/text_encoding.h"

namespace ms {

// What a cell the alphabet gives no character stands for: a byte the page leaves
// unassigned, a byte of a UTF-8 capture that is no UTF-8. Never a letter; shown as
// the replacement glyph.
inline constexpr char32_t kNoCharacter = 0;

struct CellAlphabet {
  TextEncoding encoding = TextEncoding::cp437;  // never detect
  // The character of each cell byte; in UTF-8 the originals win for the cells that
  // keep one. A byte the page gives no character stands for 0.
  std::array<char32_t, 256> characters{};
  // For the search (every alphabet but code page 437's): each cell's character upper-
  // cased, and its class bits.
  std::array<char32_t, 256> upper{};
  std::array<uint8_t, 256> classes{};
  // Tells apart alphabets built at the same address one after the other, for what is
  // worked out once for an alphabet and kept.
  uint64_t id = 0;
};

// Class bits of a cell.
// A Unicode letter, or a combining mark (which belongs to the character before it):
// a word neither ends nor begins beside one.
inline constexpr uint8_t kLetterCell = 1;
inline constexpr uint8_t kLowerCaseCell = 2;  // a lower-case letter
// Not ASCII as it stands: a line holding one is searched as characters.
inline constexpr uint8_t kCharacterCell = 4;
// In UTF-8, a cell that keeps an original (with kCharacterCell alone beside it): its
// original decides what it is.
inline constexpr uint8_t kOriginalCell = 8;

// The alphabet of a file read in `encoding` (decided, not detect); `page` is the
// table when that is codePage.
std::shared_ptr<const CellAlphabet> alphabetFor(TextEncoding encoding, const CodePage* page);

// Code page 437's, shared: the alphabet of every capture read as it.
const std::shared_ptr<const CellAlphabet>& cp437Alphabet();

inline bool followsUnicode(const CellAlphabet& a) { return a.encoding != TextEncoding::cp437; }

// The characters of a line's cells, into `out` (cleared first).
void lineCharacters(std::string_view cells, std::u32string_view originals, const CellAlphabet& alphabet,
                    std::u32string& out);

// Text of any characters (a name, a marker) as the cells of a line of this alphabet
// would hold it; nothing when a character has no cell there. In UTF-8 that is its code
// page 437 cell, as a decoded line holds it.
std::optional<std::string> cellsOfCharacters(std::u32string_view text, const CellAlphabet& alphabet);

// The profile as lines of this alphabet hold its markers: in any alphabet but code
// page 437 and UTF-8 (whose lines hold code page 437 cells), the markers' characters in the page's bytes; a marker with a character the page lacks
// becomes one no line begins with.
Profile profileInCells(const Profile& profile, const CellAlphabet& alphabet);

}  // namespace ms
