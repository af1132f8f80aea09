#pragma once
// Key codes, the yes/no questions of row 25, putting row 25 back, and the way out.

#include <string>
#include <string_view>

#include "viewer/bottom_row.h"
#include "viewer/ui.h"

namespace ms {

// The character code of an ordinary key; 100 + the scan code of an extended one.
int keyCodeOf(std::string_view keyText);

namespace key {
constexpr int enter = 13;
constexpr int esc = 27;
constexpr int f1 = 159;  // to f10 = 168
constexpr int up = 172;
constexpr int pgUp = 173;
constexpr int left = 175;
constexpr int right = 177;
constexpr int down = 180;
constexpr int pgDn = 181;
constexpr int altF1 = 204;  // to altF10 = 213
}  // namespace key

// Waits for a key; leaves it in `keyText` and returns the code of its first character
// only (0 for an extended key: apply keyCodeOf to `keyText` for the full code).
int waitKey(Ui& ui, std::string& keyText);
int waitKey(Ui& ui);

inline bool isYes(int code) { return code == 'Y' || code == 'y'; }

// Shows `question` on row 25 from `column` in the question colours over the whole row
// and returns the code of the answer key.
int askQuestion(Ui& ui, std::string_view question, int column);

// "Are you SURE you want to exit MAILSIFT? (y/N)"; yes ends the program.
void askExit(Ui& ui);

// Closes every file, plays the farewell tune to its end when sound is on, and ends
// the program (throws ProgramEnd).
[[noreturn]] void endProgram(Ui& ui);

}  // namespace ms
