#pragma once
// Lines for stderr once the terminal is restored, gathered while the program runs:
// what row 25 can only say the old way, said once more with what to do about it.
// From the main thread only.

#include <string>
#include <vector>

namespace ms {

// Kept once: a note given again later in the run is not repeated.
void noteForExit(const std::string& note);
// The notes in the order first given; they are forgotten.
std::vector<std::string> takeExitNotes();

}  // namespace ms
