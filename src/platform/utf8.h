#pragma once
// UTF-8 as the program takes it: well-formed sequences only (no overlong forms, no
// surrogates, nothing past U+10FFFF). The reading of captures and the showing of host
// names hold bytes to the same rule.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ms {

// The length of the sequence a first byte begins: 1 to 4; 0 for a byte no sequence
// begins with (a continuation byte, C0, C1, F5 and above).
int utf8SequenceLength(uint8_t first);

// How many bytes of the sequence at s[at] are well-formed as far as s reaches, its
// first byte counted: utf8SequenceLength of it when the sequence is whole.
size_t utf8WellFormedBytes(std::string_view s, size_t at);

// The character of the well-formed sequence at s[at], `at` moved past it; nothing for
// a byte that begins none, `at` moved past that byte alone.
std::optional<char32_t> nextUtf8Character(std::string_view s, size_t& at);

// The characters of UTF-8 text; each byte of no well-formed sequence becomes `invalid`
// (the replacement character unless told).
std::u32string utf8Characters(std::string_view s, char32_t invalid = U'\uFFFD');

}  // namespace ms
