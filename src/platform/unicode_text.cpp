/*
 * Answers letter, case and column questions from libunistring. Characters below 0x10000 come from
 * a table filled whole on first use, and higher ones ask the library each time. Both ways share
 * flagsByLibrary, so their flags follow one rule.
 */
#include "platform/unicode_text.h"

#include <unicase.h>
#include <unictype.h>
#include <uniwidth.h>

#include <array>
#include <cstdint>
#include <memory>

namespace ms {
namespace {

constexpr char32_t kPlaneSize = 0x10000;
constexpr uint8_t kLetter = PlaneClasses::kLetter, kUpperOrTitle = PlaneClasses::kUpperOrTitle,
                  kOneColumn = PlaneClasses::kOneColumn;

bool oneColumnByLibrary(char32_t c) {
  if (uc_is_general_category(c, UC_CATEGORY_C) || uc_is_general_category(c, UC_CATEGORY_M) ||
      uc_is_general_category(c, UC_CATEGORY_Zl) || uc_is_general_category(c, UC_CATEGORY_Zp))
    return false;
  // The encoding matters: under a legacy CJK one, characters of ambiguous width count as two
  // columns.
  return uc_width(c, "UTF-8") == 1;
}

// "A" is Lu and one column wide, so it gets 1 | 2 | 4 = 7.
uint8_t flagsByLibrary(char32_t c) {
  uint8_t f = 0;
  if (uc_is_general_category(c, UC_CATEGORY_L)) f |= kLetter;
  if (uc_is_general_category(c, UC_CATEGORY_Lu) || uc_is_general_category(c, UC_CATEGORY_Lt)) f |= kUpperOrTitle;
  if (oneColumnByLibrary(c)) f |= kOneColumn;
  return f;
}

const PlaneClasses& plane() {
  // Initialised once even when threads race here; the first caller waits for all 65,536
  // characters.
  static const std::unique_ptr<PlaneClasses> tables = [] {
    auto t = std::make_unique<PlaneClasses>();
    for (char32_t c = 0; c < kPlaneSize; ++c) {
      t->flags[c] = flagsByLibrary(c);
      const char32_t u = uc_toupper(c);
      // A mapping past the plane would be cut short by char16_t, so the character then stands for
      // itself.
      t->upper[c] = char16_t(u < kPlaneSize ? u : c);
    }
    return t;
  }();
  return *tables;
}

uint8_t flagsOf(char32_t c) { return c < kPlaneSize ? plane().flags[c] : flagsByLibrary(c); }

}  // namespace

bool isUnicodeLetter(char32_t c) { return flagsOf(c) & kLetter; }
bool isUpperOrTitleLetter(char32_t c) { return flagsOf(c) & kUpperOrTitle; }
char32_t simpleUpper(char32_t c) { return c < kPlaneSize ? plane().upper[c] : uc_toupper(c); }
bool drawnInOneColumn(char32_t c) { return flagsOf(c) & kOneColumn; }

CharacterClass classOutsideThePlane(char32_t c) {
  const uint8_t f = flagsByLibrary(c);
  return {uc_toupper(c), bool(f & kLetter), bool(f & kUpperOrTitle)};
}

const PlaneClasses& planeClasses() { return plane(); }

}  // namespace ms
