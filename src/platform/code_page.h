#pragma once
// A single-byte code page other than 437 (850, 852, 866, KOI8-R, Windows-1251,
// ISO-8859-2, ...), as the C library's iconv knows it: what each of its 256 bytes
// stands for. A capture in such a page is read as its own bytes, one cell a byte.

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace ms {

struct CodePage {
  std::string name;                      // as the user gave it
  std::array<char32_t, 256> characters;  // 0: the page gives that byte no character
};

// The page iconv knows by `name`; nothing when it knows none, or when the name is of
// no single-byte page that keeps ASCII as it is (UTF-16, EBCDIC, ...).
std::shared_ptr<const CodePage> codePageNamed(std::string_view name);

}  // namespace ms
