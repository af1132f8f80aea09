#include "menus/name_jump.h"

#include "platform/unicode_text.h"
#include "platform/utf8.h"

namespace ms {
namespace {

bool beginsWith(std::string_view name, std::u32string_view prefix) {
  size_t at = 0;
  for (const char32_t wanted : prefix) {
    if (at >= name.size()) return false;
    const std::optional<char32_t> c = nextUtf8Character(name, at);
    if (!c || simpleUpper(*c) != wanted) return false;
  }
  return true;
}

// From line `from` (1-based) on, round the end of the list back to the line before it.
std::optional<int> firstFrom(const FileList& files, int from, std::u32string_view prefix) {
  const int count = static_cast<int>(files.size());
  for (int k = 0; k < count; ++k) {
    int line = (from - 1 + k) % count + 1;
    if (beginsWith(files[line - 1].hostName, prefix)) return line;
  }
  return std::nullopt;
}

}  // namespace

bool startsOrSpellsName(char32_t c) { return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c != '/'; }

bool runGoesOn(const TypedRun& run, std::chrono::steady_clock::time_point at) {
  return !run.letters.empty() && at - run.lastLetter <= kTypingPause;
}

std::optional<int> lineForLetter(const FileList& files, int selectedIndex, TypedRun& run, char32_t letter,
                                 std::chrono::steady_clock::time_point at) {
  if (!runGoesOn(run, at)) endRun(run);
  run.lastLetter = at;
  const char32_t typed = simpleUpper(letter);
  std::u32string letters;
  std::optional<int> line;
  if (run.letters.find_first_not_of(typed) == std::u32string::npos) {
    // The first letter, or the same one again: the next name after the bar's.
    letters = run.letters + typed;
    line = firstFrom(files, selectedIndex + 1, std::u32string(1, typed));
  } else {
    // A longer start may be the bar's own name. After one letter again and again,
    // another letter spells on from the first.
    const bool oneLetterRun = run.letters.find_first_not_of(run.letters[0]) == std::u32string::npos;
    letters = (oneLetterRun ? run.letters.substr(0, 1) : run.letters) + typed;
    line = firstFrom(files, selectedIndex, letters);
  }
  if (line) run.letters = std::move(letters);
  return line;
}

}  // namespace ms
