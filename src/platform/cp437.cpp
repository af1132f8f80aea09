#include "platform/cp437.h"

#include <array>
#include <unordered_map>

#include "platform/cp437_table.h"
#include "platform/utf8.h"

namespace ms {
namespace {

constexpr const std::array<char32_t, 256>& kTable = kCp437Table;

}  // namespace

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char32_t cp437ToUnicode(uint8_t code) { return kTable[code]; }

std::string cp437ToUtf8(uint8_t code) {
  std::string out;
  appendUtf8(out, kTable[code]);
  return out;
}

std::string cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  appendCp437AsUtf8(out, bytes);
  return out;
}

std::string cp437TextAsUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes) appendUtf8(out, b < 0x80 ? char32_t(b) : kTable[b]);
  return out;
}

int unicodeToCp437(char32_t c) {
  static const auto reverse = [] {
    std::unordered_map<char32_t, int> m;
    // Codes 1-31 before the printable ones, so the blank maps back to 32 and not to 0.
    for (int i = 255; i >= 0; --i) m[kTable[i]] = i;
    m[U' '] = 32;
    return m;
  }();
  auto it = reverse.find(c);
  return it == reverse.end() ? -1 : it->second;
}

std::string utf8ToCp437(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    // A byte of no UTF-8 (a host name in another encoding, say) gets one mark, and
    // the bytes after it are read on their own.
    const std::optional<char32_t> c = nextUtf8Character(s, i);
    const int code = c ? unicodeToCp437(*c) : -1;
    out += static_cast<char>(code < 0 ? '?' : code);
  }
  return out;
}

}  // namespace ms
