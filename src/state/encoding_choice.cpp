/*
 * Resolves a name in two stages: the fixed words first, then the code pages. A page found by name
 * is compared with code page 437 and Latin-1 and gives way to the built-in encoding it equals, so
 * a page pointer is returned only together with TextEncoding::codePage.
 */
#include "state/encoding_choice.h"

#include "platform/cp437.h"

namespace ms {
namespace {

// Compares bytes 0x80 to 0xFF only; the lower half takes no part.
bool sameHighHalf(const CodePage& page, char32_t (*characterOf)(int)) {
  for (int b = 0x80; b < 0x100; ++b)
    if (page.characters[size_t(b)] != characterOf(b)) return false;
  return true;
}

}  // namespace

std::optional<EncodingChoice> encodingChoiceNamed(std::string_view name) {
  if (const std::optional<TextEncoding> word = textEncodingNamed(name)) return EncodingChoice{*word, nullptr};
  std::shared_ptr<const CodePage> page = codePageNamed(name);
  if (!page) return std::nullopt;
  if (sameHighHalf(*page, [](int b) { return cp437ToUnicode(uint8_t(b)); }))
    return EncodingChoice{TextEncoding::cp437, nullptr};
  if (sameHighHalf(*page, [](int b) { return char32_t(b); })) return EncodingChoice{TextEncoding::latin1, nullptr};
  // Reached only when the page's upper half differs from both built-in sets.
  return EncodingChoice{TextEncoding::codePage, std::move(page)};
}

std::string unknownEncodingError(std::string_view name) {
  return "--encoding " + std::string(name) +
         ": no such code page; utf-8, latin-1, cp437 or a single-byte code page iconv knows (cp850, cp852, "
         "cp866, koi8-r, windows-1251, iso-8859-2, ...)";
}

}  // namespace ms
