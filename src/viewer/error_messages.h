#pragma once
// The one-line messages of row 25 for the failures a user can cause, by error number
// and where the program is. Numbers without a message of their own get none: only the
// final report can answer them.

#include <optional>

#include "state/phase.h"

namespace ms {

struct ErrorMessage {
  int column;  // where the message starts on row 25
  const char* text;
};

// `printingToDevice`: a print to the printer device is running, so 25 and 64 name the
// printer.
std::optional<ErrorMessage> errorMessageFor(int number, Phase phase, bool printingToDevice);

}  // namespace ms
