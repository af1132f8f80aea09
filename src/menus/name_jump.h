#pragma once
// Typed characters in the picker: each jumps to the next name that begins with it, in
// either case (Unicode's), wrapping round at the end of the list. Characters typed in
// a quick run (each within kTypingPause of the one before) spell the start of a name
// together; a run of one character again and again steps on through the names
// beginning with it.

#include <chrono>
#include <optional>
#include <string>

#include "menus/file_list.h"

namespace ms {

constexpr std::chrono::milliseconds kTypingPause{1000};

struct TypedRun {
  std::u32string letters;  // in upper case
  std::chrono::steady_clock::time_point lastLetter{};
};

// Whether `c` may begin or go on with a name: any character but a control and "/".
bool startsOrSpellsName(char32_t c);

// Whether a character typed at `at` goes on with the run: one was typed before it,
// within the pause. (A digit the picker binds to a move spells on only then.)
bool runGoesOn(const TypedRun& run, std::chrono::steady_clock::time_point at);

// The 1-based line to go to for `letter` typed at `at` while line `selectedIndex` is
// under the bar, the run taking the letter; nothing when no name begins so, and the
// run stays as it was but for its time.
std::optional<int> lineForLetter(const FileList& files, int selectedIndex, TypedRun& run, char32_t letter,
                                 std::chrono::steady_clock::time_point at);

// A key other than a letter ends the run.
inline void endRun(TypedRun& run) { run.letters.clear(); }

}  // namespace ms
