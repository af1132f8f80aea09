#pragma once
// The one-line messages of row 25 for the failures a user can cause, by error number
// and where the program is. Numbers without a message of their own get none: only the
// final report can answer them.

#include <optional>

#include "platform/dos_error.h"
#include "state/phase.h"

namespace ms {

struct ErrorMessage {
  int column;  // where the message starts on row 25
  const char* text;
};

// `device`: 25 and 64 name the printer when the printer device failed.
std::optional<ErrorMessage> errorMessageFor(int number, Phase phase, FailedDevice device);

}  // namespace ms
