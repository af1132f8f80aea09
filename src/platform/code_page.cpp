#include "platform/code_page.h"

#include <iconv.h>

#include <cstdint>
#include <bit>

namespace ms {
namespace {

constexpr int kMostUnmappedHighBytes = 32;

// One byte through a converter already opened; 0 when it gives no single character.
char32_t characterOfByte(iconv_t cd, uint8_t byte) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  char in = char(byte);
  char32_t out = 0;
  char* inPtr = &in;
  size_t inLeft = 1;
  char* outPtr = reinterpret_cast<char*>(&out);
  size_t outLeft = sizeof out;
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0 || outLeft != 0) return 0;
  return out;
}

}  // namespace

std::shared_ptr<const CodePage> codePageNamed(std::string_view name) {
  if (name.empty()) return nullptr;
  const std::string from(name);
  // UTF-32 in the machine's own byte order: the bytes of a char32_t.
  const char* to = std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";
  const iconv_t cd = iconv_open(to, from.c_str());
  if (cd == iconv_t(-1)) return nullptr;
  auto page = std::make_shared<CodePage>();
  page->name = from;
  for (int b = 0; b < 256; ++b) page->characters[size_t(b)] = characterOfByte(cd, uint8_t(b));
  iconv_close(cd);
  // ASCII as it is, and most high bytes a character of their own, or the page is none
  // the program can read one cell a byte (UTF-8, the Asian double-byte sets).
  for (int b = 0; b < 128; ++b)
    if (page->characters[size_t(b)] != char32_t(b)) return nullptr;
  int unmapped = 0;
  for (int b = 128; b < 256; ++b) unmapped += page->characters[size_t(b)] == 0;
  if (unmapped > kMostUnmappedHighBytes) return nullptr;
  return page;
}

}  // namespace ms
