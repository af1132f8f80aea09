#include "platform/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <bit>

namespace ms {
namespace {

// One byte through a converter already opened; 0 when it gives no single character.
// A stateful converter (CP1255, CP1258) holds a base letter back in case a combining
// mark follows: the flush after the byte gives it out. `leadByte` is set for a byte
// that begins a longer sequence: the page is a multi-byte one.
char32_t characterOfByte(iconv_t cd, uint8_t byte, bool& leadByte) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  char in = char(byte);
  char32_t out[2] = {0, 0};
  char* inPtr = &in;
  size_t inLeft = 1;
  char* outPtr = reinterpret_cast<char*>(out);
  size_t outLeft = sizeof out;
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1)) {
    leadByte = leadByte || errno == EINVAL;
    return 0;
  }
  if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == size_t(-1)) return 0;
  if (outLeft != sizeof out - sizeof out[0]) return 0;
  return out[0];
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
  bool multiByte = false;
  for (int b = 0; b < 256; ++b) page->characters[size_t(b)] = characterOfByte(cd, uint8_t(b), multiByte);
  iconv_close(cd);
  // The bytes of UTF-8 or an Asian double-byte set are no cells.
  if (multiByte) return nullptr;
  // ASCII as it is, or the page is none the program can read one cell a byte (UTF-16,
  // EBCDIC). However many high bytes it leaves unassigned (ISO-8859-8 and -6, TIS-620),
  // each is a cell of no character.
  for (int b = 0; b < 128; ++b)
    if (page->characters[size_t(b)] != char32_t(b)) return nullptr;
  return page;
}

}  // namespace ms
