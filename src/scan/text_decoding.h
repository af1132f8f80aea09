#pragma once
// Download files in UTF-8, and the configuration in UTF-8 or Latin-1, read as code
// page 437: every character becomes one byte, its CP437 code, so that columns,
// wrapping and hits count characters. (A download file in Latin-1 or another
// single-byte page keeps its own bytes: scan/cell_alphabet.h.) A character with no CP437 glyph becomes kReplacementGlyph,
// and so does one whose glyph is that of a code the reader or the screen acts on
// (TAB, LF, CR, BEL, the cursor moves). A cell that can stand for two characters
// (the replacement glyph; a code such as 1, which is both the control byte and
// U+263A) has what it was kept in order beside the line ("originals"), so that the
// line can be written back in the file's own bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/configuration.h"
#include "platform/code_page.h"
#include "state/text_encoding.h"

namespace ms {

// CP437 0xFE, the small black square: stands for every character without a glyph.
inline constexpr char kReplacementGlyph = char(0xFE);

// How much of a file decides `detect`.
inline constexpr size_t kEncodingProbeBytes = 64 * 1024;

// An original that is no character: a byte that is not valid UTF-8, kept as
// kRawByte + the byte.
inline constexpr char32_t kRawByte = 0x110000;

// Codes below 32 (and 127) that neither the reader nor the screen acts on, so that a
// decoded character may show as their glyph.
constexpr bool quietControl(int code) {
  return (code >= 1 && code <= 6) || code == 8 || (code >= 14 && code <= 27) || code == 127;
}

// A cell that keeps an original: the replacement glyph and the quiet control codes.
inline bool keepsOriginal(char cell) { return cell == kReplacementGlyph || quietControl(uint8_t(cell)); }

// Only UTF-8 captures are decoded: a capture in any single-byte page keeps its bytes.
inline bool decodes(TextEncoding e) { return e == TextEncoding::utf8; }

// Printable ASCII, TAB, CR and LF only: text that a UTF-8 line holds as the very
// cells its bytes are, with no original kept.
bool plainAscii(std::string_view text);

// The cell a decoded line holds for character `c`: its code page 437 code, or the
// replacement glyph when it has none that is safe.
char decodedCellOf(char32_t c);

// Valid UTF-8 holding at least one multi-byte sequence. With `cutAtEnd` (the probe
// is the head of a longer file) a sequence left incomplete by the end still counts
// as valid.
bool looksLikeUtf8(std::string_view probe, bool cutAtEnd);

// The encoding a file is read in: `named` unless it is detect; then UTF-8 when the
// first kEncodingProbeBytes are UTF-8 but for a few stray bytes (scan/encoding_probe.h),
// otherwise code page 437 (also when the file cannot be read, or is no regular file:
// its opening reports that).
TextEncoding encodingForFile(TextEncoding named, const std::string& hostPath);
// The same for the open file `fd` (a copy that has no name).
TextEncoding encodingForOpenFile(TextEncoding named, int fd);

// Decodes `line` in place to one CP437 byte a character; the originals of its cells
// that keep one into *originals (cleared first) when given.
void decodeLine(std::string& line, TextEncoding encoding, std::u32string* originals);

// How many bytes of `raw` (a line as read) its first `chars` characters take.
size_t bytesOfChars(std::string_view raw, size_t chars, TextEncoding encoding);

// A decoded line of a UTF-8 file in the file's own bytes. `originals` holds the
// originals of its cells that keep one, in order; a replacement glyph without one
// goes out as U+25A0.
std::string fileBytesOf(std::string_view cells, std::u32string_view originals);

// The markers and the names of a configuration read as bytes, as characters: read
// in UTF-8 when the configuration file looks like it, otherwise in Latin-1 or the
// code page `page` when `named` is that, otherwise in code page 437. The names become
// UTF-8 text; a marker keeps its characters (Profile's marker texts) and becomes the
// code page 437 cells a decoded line would hold. Extensions and add-to names are host
// names and stay bytes.
void decodeConfiguration(Configuration& config, TextEncoding named, const CodePage* page = nullptr);

}  // namespace ms
