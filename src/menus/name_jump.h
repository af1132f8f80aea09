#pragma once
// Typed letters in the picker: each jumps to the next name that begins with it, in
// either case, wrapping round at the end of the list. Letters typed in a quick run
// (each within kTypingPause of the one before) spell the start of a name together;
// a run of one letter again and again steps on through the names beginning with it.

#include <chrono>
#include <optional>
#include <string>

#include "menus/file_list.h"

namespace ms {

constexpr std::chrono::milliseconds kTypingPause{1000};

struct TypedRun {
  std::string letters;  // in upper case
  std::chrono::steady_clock::time_point lastLetter{};
};

// The 1-based line to go to for `letter` typed at `at` while line `selectedIndex` is
// under the bar, the run taking the letter; nothing when no name begins so, and the
// run stays as it was but for its time.
std::optional<int> lineForLetter(const FileList& files, int selectedIndex, TypedRun& run, char letter,
                                 std::chrono::steady_clock::time_point at);

// A key other than a letter ends the run.
inline void endRun(TypedRun& run) { run.letters.clear(); }

}  // namespace ms
