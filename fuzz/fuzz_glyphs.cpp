// A line of a capture in any encoding, drawn as the message screen draws it: every
// character is one cell, and a cell's own glyph is the character, one a terminal
// draws in one column and never a control, so nothing of a capture can reach the
// terminal as a control sequence.
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/terminal_frontend.h"
#include "console/text_screen.h"
#include "fuzz_file.h"
#include "platform/code_page.h"
#include "platform/unicode_text.h"
#include "scan/cell_alphabet.h"
#include "scan/text_decoding.h"

using namespace ms;

namespace {

std::shared_ptr<const CellAlphabet> alphabetOf(uint8_t choice) {
  switch (choice % 4) {
    case 0: return cp437Alphabet();
    case 1: return alphabetFor(TextEncoding::utf8, nullptr);
    case 2: return alphabetFor(TextEncoding::latin1, nullptr);
    default: {
      static const auto cp866 = codePageNamed("cp866");
      return alphabetFor(TextEncoding::codePage, cp866.get());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::shared_ptr<const CellAlphabet> alphabet = alphabetOf(data[0]);
  std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
  std::u32string originals;
  if (decodes(alphabet->encoding)) decodeLine(line, alphabet->encoding, &originals);
  std::u32string characters;
  lineCharacters(line, originals, *alphabet, characters);
  fuzz::require(characters.size() == line.size(), "not one character a cell");
  // The controls the console acts on would move the cursor: dots keep one cell each.
  for (char32_t& c : characters)
    if (c > 0 && c < 0x20) c = '.';
  if (characters.size() > size_t(kScreenColumns)) characters.resize(kScreenColumns);

  TextScreen screen;
  setTextMode(screen);
  writeCharacters(screen, characters);
  fuzz::require(characters.empty() || screen.column == int(characters.size()) + 1, "not one cell a character");
  for (size_t k = 0; k < characters.size(); ++k) {
    const Cell& cell = cellAt(screen, 0, 1, int(k) + 1);
    const char32_t c = characters[k];
    if (c > 0 && c < 0x80) fuzz::require(cell.ch == c && cell.glyph == 0, "ASCII drawn as other than itself");
    if (cell.glyph == 0) continue;
    fuzz::require(cell.glyph == c, "a glyph that is not the character");
    fuzz::require(cell.glyph >= 0xA0 && drawnInOneColumn(cell.glyph), "a glyph a terminal does not draw in one column");
    fuzz::require(ownGlyphShown(cell, true) == cell.glyph, "the terminal draws another glyph than the cell's");
  }
  return 0;
}
