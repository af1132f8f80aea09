#pragma once
// The terminals the front end will not draw on, told before anything is written.

#include <cstdio>
#include <stdexcept>

namespace ms {

struct TerminalRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws TerminalRefused for output that is no terminal (a file or a pipe would fill
// with escape codes), a type terminfo does not know, or one without cursor addressing
// (TERM=dumb), where the program would run blind. `termType` null: $TERM.
void refuseUndrivableTerminal(const char* termType, std::FILE* out);

}  // namespace ms
