/*
 * Builds the name in one pass, with wordStart remembering that a separator came before the next
 * character.
 */
#include "support/case_name.h"

namespace ms::testing {

std::string caseName(std::string_view text) {
  std::string name;
  bool wordStart = true;
  for (char c : text) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    bool digit = c >= '0' && c <= '9';
    if (c == '\'') continue;  // "code's" stays one word
    if (!letter && !digit) {
      wordStart = true;
      continue;
    }
    // A digit uses up the word start too, so "2nd try" gives "2ndTry".
    name += wordStart && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    wordStart = false;
  }
  return name.empty() ? "Unnamed" : name;
}

}  // namespace ms::testing
