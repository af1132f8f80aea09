#pragma once
// Code page 437 as Unicode: all 256 codes, the glyphs of 1-31 and 127 included.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ms {

char32_t cp437ToUnicode(uint8_t code);
// Appends the UTF-8 of a Unicode character.
void appendUtf8(std::string& out, char32_t c);
// UTF-8 of one code.
std::string cp437ToUtf8(uint8_t code);
std::string cp437ToUtf8(std::string_view bytes);
// Appends the UTF-8 of codes, printable ASCII in runs.
void appendCp437AsUtf8(std::string& out, std::string_view bytes);
// The room writeCp437AsUtf8 needs past the UTF-8 it writes: it stores whole vectors.
inline constexpr size_t kCp437WriteSlack = 64;
// Writes the UTF-8 of codes at `out`, which has room for 3 bytes a code and
// kCp437WriteSlack more; returns the end of what it wrote. Printable ASCII goes
// through 32 or 16 bytes at a time, as the processor allows.
char* writeCp437AsUtf8(std::string_view bytes, char* out);
// What writeCp437AsUtf8 calls, for a caller that writes many short texts.
using Cp437Writer = char* (*)(const char* bytes, size_t size, char* out);
Cp437Writer cp437Writer();
// Text of code page 437 bytes as UTF-8 text: ASCII as it is, control codes too, the
// codes from 128 up as their characters.
std::string cp437TextAsUtf8(std::string_view bytes);
// The CP437 code of a Unicode character, or -1 when it has none (used by tests to write
// expected rows as readable text).
int unicodeToCp437(char32_t c);
// Encodes a UTF-8 string into CP437 bytes; characters without a code become '?', and
// so does each byte that is not part of a well-formed UTF-8 sequence.
std::string utf8ToCp437(std::string_view utf8);

}  // namespace ms
