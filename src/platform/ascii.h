#pragma once
// Upper case as the program means it: the letters a to z only; every other byte,
// code-page-437 letters included, stays as it is.

#include <string>
#include <string_view>

namespace ms {

constexpr char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline void upperInPlace(std::string& text) {
  for (char& c : text) c = upperAscii(c);
}

inline std::string upperCasedAscii(std::string_view text) {
  std::string out(text);
  upperInPlace(out);
  return out;
}

}  // namespace ms
