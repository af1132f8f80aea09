#include "menus/name_jump.h"

#include "platform/ascii.h"

namespace ms {
namespace {

bool beginsWith(std::string_view name, std::string_view prefix) {
  return name.size() >= prefix.size() && equalIgnoringAsciiCase(name.substr(0, prefix.size()), prefix);
}

// From line `from` (1-based) on, round the end of the list back to the line before it.
std::optional<int> firstFrom(const FileList& files, int from, const std::string& prefix) {
  const int count = static_cast<int>(files.size());
  for (int k = 0; k < count; ++k) {
    int line = (from - 1 + k) % count + 1;
    if (beginsWith(files[line - 1].hostName, prefix)) return line;
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> lineForLetter(const FileList& files, int selectedIndex, TypedRun& run, char letter,
                                 std::chrono::steady_clock::time_point at) {
  if (at - run.lastLetter > kTypingPause) endRun(run);
  run.lastLetter = at;
  const char typed = upperAscii(letter);
  std::string letters;
  std::optional<int> line;
  if (run.letters.find_first_not_of(typed) == std::string::npos) {
    // The first letter, or the same one again: the next name after the bar's.
    letters = run.letters + typed;
    line = firstFrom(files, selectedIndex + 1, std::string(1, typed));
  } else {
    // A longer start may be the bar's own name. After one letter again and again,
    // another letter spells on from the first.
    const bool oneLetterRun = run.letters.find_first_not_of(run.letters[0]) == std::string::npos;
    letters = (oneLetterRun ? run.letters.substr(0, 1) : run.letters) + typed;
    line = firstFrom(files, selectedIndex, letters);
  }
  if (line) run.letters = std::move(letters);
  return line;
}

}  // namespace ms
