#pragma once
// Waiting for a key, the yes/no questions of row 25, putting row 25 back, and the way out.

#include <string>
#include <string_view>

#include "viewer/bottom_row.h"
#include "viewer/ui.h"

namespace ms {

// Waits for a key.
Key waitKey(Ui& ui);

// Only the characters Y and y answer yes; every other key, named keys included, is no.
inline bool isYes(const Key& answer) { return isLetterKey(answer, 'Y'); }

// Shows `question` on row 25 from `column` in the question colours over the whole row
// and returns the answer key.
Key askQuestion(Ui& ui, std::string_view question, int column);

// "Are you SURE you want to exit MAILSIFT? (y/N)"; yes ends the program.
void askExit(Ui& ui);

// Closes every file, plays the farewell tune to its end when sound is on, and ends
// the program (throws ProgramEnd).
[[noreturn]] void endProgram(Ui& ui);

}  // namespace ms
