/*
 * Answers questions about a character from libunistring, through a lazily filled table below
 * 0x10000 and directly above it. Flags and the search's upper case come by way of lazyPlane, which
 * fills the character's block of 256 before handing out the table; planeClasses fills every block,
 * so that classOf can index the table without checking. simpleUpper, canonicalForm and
 * classByLibrary go past the table.
 */
#include "platform/unicode_text.h"

#include <unicase.h>
#include <unictype.h>
#include <uninorm.h>
#include <uniwidth.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace ms {
namespace {

constexpr char32_t kPlaneSize = 0x10000;
constexpr uint8_t kLetter = PlaneClasses::kLetter, kLowerCase = PlaneClasses::kLowerCase,
                  kOneColumn = PlaneClasses::kOneColumn, kMark = PlaneClasses::kMark;

bool oneColumnByLibrary(char32_t c) {
  if (uc_is_general_category(c, UC_CATEGORY_C) || uc_is_general_category(c, UC_CATEGORY_M) ||
      uc_is_general_category(c, UC_CATEGORY_Zl) || uc_is_general_category(c, UC_CATEGORY_Zp))
    return false;
  // The encoding name matters to uc_width for characters of ambiguous width: legacy CJK encodings
  // give them two columns, UTF-8 gives them one.
  return uc_width(c, "UTF-8") == 1;
}

char32_t searchUpperByLibrary(char32_t c) {
  // uc_toupper would return these four unchanged: ß has no simple upper case, and the three signs
  // are upper case already.
  switch (c) {
    case U'\u00DF': return U'\u1E9E';  // ß
    case U'\u212A': return U'K';       // Kelvin sign
    case U'\u2126': return U'\u03A9';  // Ohm sign
    case U'\u212B': return U'\u00C5';  // Ångström sign
    default: return uc_toupper(c);
  }
}

uint8_t flagsByLibrary(char32_t c) {
  uint8_t f = 0;
  if (uc_is_general_category(c, UC_CATEGORY_L)) f |= kLetter;
  if (uc_is_general_category(c, UC_CATEGORY_Ll)) f |= kLowerCase;
  if (uc_is_general_category(c, UC_CATEGORY_M)) f |= kMark;
  if (oneColumnByLibrary(c)) f |= kOneColumn;
  return f;
}

// The plane's table, filled a block of 256 characters at a time as characters of it are
// asked for: a capture in code page 437 with names in ASCII asks for few of them, and
// filling all 64K takes longer than the rest of starting up. Jobs ask from threads.
class LazyPlane {
 public:
  static constexpr size_t kBlock = 256, kBlocks = kPlaneSize / kBlock;

  const PlaneClasses& tables(char32_t c) {
    const size_t block = c / kBlock;
    // The acquire pairs with the release in fill: a thread that sees true also sees the block's
    // entries, without taking the lock.
    if (!filled_[block].load(std::memory_order_acquire)) [[unlikely]]
      fill(block);
    return *tables_;
  }
  const PlaneClasses& whole() {
    // A second caller waits here until the first has filled every block, so no one gets a table
    // with gaps.
    std::call_once(whole_, [this] {
      for (size_t block = 0; block < kBlocks; ++block)
        if (!filled_[block].load(std::memory_order_acquire)) fill(block);
    });
    return *tables_;
  }
  size_t filledBlocks() const {
    size_t n = 0;
    for (const auto& f : filled_) n += f.load(std::memory_order_acquire);
    return n;
  }

 private:
  void fill(size_t block) {
    const std::lock_guard<std::mutex> lock(filling_);
    // Another thread may have filled the block while this one waited. The lock orders this load,
    // so relaxed is enough.
    if (filled_[block].load(std::memory_order_relaxed)) return;
    for (char32_t c = char32_t(block * kBlock); c < (block + 1) * kBlock; ++c) {
      tables_->flags[c] = flagsByLibrary(c);
      const char32_t u = searchUpperByLibrary(c);
      // An upper case outside the plane would not fit char16_t; such a character keeps itself.
      tables_->upper[c] = char16_t(u < kPlaneSize ? u : c);
    }
    filled_[block].store(true, std::memory_order_release);
  }

  // Left uninitialized, so an entry may be read only after its block's flag in filled_ is set.
  std::unique_ptr<PlaneClasses> tables_ = std::make_unique_for_overwrite<PlaneClasses>();
  std::array<std::atomic<bool>, kBlocks> filled_{};
  std::mutex filling_;
  std::once_flag whole_;
};

LazyPlane& lazyPlane() {
  static LazyPlane plane;
  return plane;
}

const PlaneClasses& plane(char32_t c) { return lazyPlane().tables(c); }

uint8_t flagsOf(char32_t c) { return c < kPlaneSize ? plane(c).flags[c] : flagsByLibrary(c); }

}  // namespace

bool isUnicodeLetter(char32_t c) { return flagsOf(c) & kLetter; }
bool isLowerCaseLetter(char32_t c) { return flagsOf(c) & kLowerCase; }
bool isCombiningMark(char32_t c) { return flagsOf(c) & kMark; }
char32_t simpleUpper(char32_t c) { return uc_toupper(c); }
char32_t searchUpper(char32_t c) { return c < kPlaneSize ? plane(c).upper[c] : searchUpperByLibrary(c); }
bool drawnInOneColumn(char32_t c) { return flagsOf(c) & kOneColumn; }

std::u32string canonicalForm(std::u32string_view text, bool composed) {
  size_t length = 0;
  // Given no buffer, u32_normalize allocates the result, which is freed below once copied; on
  // failure the text comes back unchanged.
  uint32_t* out = u32_normalize(composed ? UNINORM_NFC : UNINORM_NFD, reinterpret_cast<const uint32_t*>(text.data()),
                                text.size(), nullptr, &length);
  if (!out) return std::u32string(text);
  std::u32string result(reinterpret_cast<const char32_t*>(out), length);
  free(out);
  return result;
}

CharacterClass classByLibrary(char32_t c) {
  const uint8_t f = flagsByLibrary(c);
  return {searchUpperByLibrary(c), bool(f & (kLetter | kMark)), bool(f & kLowerCase)};
}

const PlaneClasses& planeClasses() { return lazyPlane().whole(); }
size_t filledPlaneBlocks() { return lazyPlane().filledBlocks(); }

}  // namespace ms
