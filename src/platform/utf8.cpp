#include "platform/utf8.h"

namespace ms {
namespace {

// The bounds the second byte of a sequence keeps: those of a continuation byte,
// narrowed after the first bytes that could begin an overlong form, a surrogate or a
// character past U+10FFFF.
bool secondByteFits(uint8_t first, uint8_t second) {
  if (first == 0xE0) return second >= 0xA0 && second <= 0xBF;
  if (first == 0xED) return second >= 0x80 && second <= 0x9F;
  if (first == 0xF0) return second >= 0x90 && second <= 0xBF;
  if (first == 0xF4) return second >= 0x80 && second <= 0x8F;
  return (second >> 6) == 2;
}

}  // namespace

int utf8SequenceLength(uint8_t b) {
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

size_t utf8WellFormedBytes(std::string_view s, size_t at) {
  const auto first = uint8_t(s[at]);
  const auto length = size_t(utf8SequenceLength(first));
  size_t k = 1;
  for (; k < length && at + k < s.size(); ++k) {
    const auto b = uint8_t(s[at + k]);
    if (k == 1 ? !secondByteFits(first, b) : (b >> 6) != 2) break;
  }
  return k;
}

std::optional<char32_t> nextUtf8Character(std::string_view s, size_t& at) {
  const auto first = uint8_t(s[at]);
  const int length = utf8SequenceLength(first);
  if (length == 0 || utf8WellFormedBytes(s, at) != size_t(length)) {
    ++at;
    return std::nullopt;
  }
  char32_t c = length == 1 ? first : first & (0x7F >> length);
  for (int k = 1; k < length; ++k) c = (c << 6) | (uint8_t(s[at + size_t(k)]) & 0x3F);
  at += size_t(length);
  return c;
}

std::u32string utf8Characters(std::string_view s, char32_t invalid) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t at = 0; at < s.size();) out += nextUtf8Character(s, at).value_or(invalid);
  return out;
}

}  // namespace ms
