/*
 * Builds the tables that say what each cell byte stands for and how the search sees it, and
 * converts text both ways with them. alphabetFor shares one table for each fixed encoding and
 * builds a new one on each call that brings a code page; each goes through classify once its
 * characters are set. lineCharacters turns cells into characters, cellsOfCharacters goes the other
 * way, and profileInCells uses the latter to restate a profile's markers.
 */
#include "scan/cell_alphabet.h"

#include <atomic>

#include "platform/cp437.h"
#include "platform/unicode_text.h"
#include "scan/text_decoding.h"

namespace ms {
namespace {

// The search's view of each cell, from its character (asked of the library: the 256
// characters of an alphabet leave the rest of the plane's table unfilled).
void classify(CellAlphabet& a) {
  static std::atomic<uint64_t> built{0};
  // Ids start at 1, so the 0 of an alphabet never classified matches none of them; the atomic
  // counter keeps them distinct when threads build alphabets at the same time.
  a.id = ++built;
  for (int b = 0; b < 256; ++b) {
    const char32_t c = a.characters[size_t(b)];
    const CharacterClass k = classByLibrary(c);
    a.upper[size_t(b)] = k.upper;
    uint8_t bits = 0;
    if (k.glued) bits |= kLetterCell;
    if (k.lowerCase) bits |= kLowerCaseCell;
    if (b >= 0x80) bits |= kCharacterCell;
    // The bits are replaced, not added to: letter and case bits taken from the cell's own
    // character could be wrong for the original it stands for.
    if (a.encoding == TextEncoding::utf8 && keepsOriginal(char(b))) bits = kCharacterCell | kOriginalCell;
    a.classes[size_t(b)] = bits;
  }
}

std::shared_ptr<CellAlphabet> cp437Cells(TextEncoding encoding) {
  auto a = std::make_shared<CellAlphabet>();
  a->encoding = encoding;
  for (int b = 0; b < 256; ++b) a->characters[size_t(b)] = b < 0x80 ? char32_t(b) : cp437ToUnicode(uint8_t(b));
  classify(*a);
  return a;
}

}  // namespace

const std::shared_ptr<const CellAlphabet>& cp437Alphabet() {
  static const std::shared_ptr<const CellAlphabet> a = cp437Cells(TextEncoding::cp437);
  return a;
}

std::shared_ptr<const CellAlphabet> alphabetFor(TextEncoding encoding, const CodePage* page) {
  switch (encoding) {
    case TextEncoding::utf8: {
      static const std::shared_ptr<const CellAlphabet> a = cp437Cells(TextEncoding::utf8);
      return a;
    }
    case TextEncoding::latin1: {
      static const std::shared_ptr<const CellAlphabet> a = [] {
        auto l = std::make_shared<CellAlphabet>();
        l->encoding = TextEncoding::latin1;
        for (int b = 0; b < 256; ++b) l->characters[size_t(b)] = char32_t(b);
        classify(*l);
        return l;
      }();
      return a;
    }
    case TextEncoding::codePage:
      if (page) {
        auto a = std::make_shared<CellAlphabet>();
        a->encoding = TextEncoding::codePage;
        a->characters = page->characters;
        classify(*a);
        return a;
      }
      // Without a table the codePage case falls back to code page 437, so the result is never
      // null.
      return cp437Alphabet();
    case TextEncoding::detect:
    case TextEncoding::cp437:
      break;
  }
  return cp437Alphabet();
}

void lineCharacters(std::string_view cells, std::u32string_view originals, const CellAlphabet& alphabet,
                    std::u32string& out) {
  out.resize(cells.size());
  const bool decoded = alphabet.encoding == TextEncoding::utf8;
  size_t next = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    const char cell = cells[i];
    // next moves only on cells that keep an original, so originals must hold one entry for each of
    // them, in line order. Once they run out, the alphabet's own character is used.
    if (decoded && keepsOriginal(cell) && next < originals.size()) {
      const char32_t original = originals[next++];
      out[i] = original >= kRawByte ? kNoCharacter : original;
    } else {
      out[i] = alphabet.characters[uint8_t(cell)];
    }
  }
}

std::optional<std::string> cellsOfCharacters(std::u32string_view text, const CellAlphabet& alphabet) {
  std::string cells;
  cells.reserve(text.size());
  for (const char32_t c : text) {
    if (alphabet.encoding == TextEncoding::utf8) {
      cells += decodedCellOf(c);
      continue;
    }
    int byte = -1;
    // The lowest byte wins when several hold the same character. Unassigned bytes hold 0, but a c
    // of 0 still becomes byte 0 through the ASCII rule below.
    for (int b = 0; b < 256 && byte < 0; ++b)
      if (alphabet.characters[size_t(b)] == c) byte = b;
    if (c < 0x80) byte = int(c);  // ASCII is every alphabet's own
    if (byte < 0) return std::nullopt;
    cells += char(byte);
  }
  return cells;
}

namespace {

// A NUL: the reader drops every NUL from a line, so no line begins with it.
constexpr std::string_view kNoLineBeginsWith{"\0", 1};

std::string markerInCells(const std::string& cells, const std::u32string& text, const CellAlphabet& alphabet) {
  std::u32string characters = text;
  // A marker without a text of its own is read as code page 437 cells first; one empty in both
  // forms stays empty.
  if (characters.empty())
    for (const char cell : cells) characters += cp437Alphabet()->characters[uint8_t(cell)];
  return cellsOfCharacters(characters, alphabet).value_or(std::string(kNoLineBeginsWith));
}

}  // namespace

Profile profileInCells(const Profile& profile, const CellAlphabet& alphabet) {
  if (alphabet.encoding == TextEncoding::cp437 || alphabet.encoding == TextEncoding::utf8) return profile;
  Profile p = profile;
  p.firstLineMarker = markerInCells(profile.firstLineMarker, profile.firstLineMarkerText, alphabet);
  p.lastLineMarker = markerInCells(profile.lastLineMarker, profile.lastLineMarkerText, alphabet);
  return p;
}

}  // namespace ms
