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

// Whether `a` and `b` are the same text with the letters a to z taken for A to Z.
inline bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upperAscii(a[i]) != upperAscii(b[i])) return false;
  return true;
}

// Whether `text` holds `part` with the letters a to z taken for A to Z on both sides.
inline bool containsIgnoringAsciiCase(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  for (size_t at = 0; at + part.size() <= text.size(); ++at) {
    size_t i = 0;
    while (i < part.size() && upperAscii(text[at + i]) == upperAscii(part[i])) ++i;
    if (i == part.size()) return true;
  }
  return false;
}

}  // namespace ms
