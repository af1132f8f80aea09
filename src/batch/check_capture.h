#pragma once
// What the reader makes of one capture under its format: the figures of a reading
// pass of every unit, taken from the units the reader itself builds.

#include <cstdint>
#include <string>

#include "config/configuration.h"
#include "state/settings.h"

namespace ms {

struct CaptureFigures {
  int64_t messages = 0;
  int64_t overflows = 0;        // units that ran to the 238-line limit
  int64_t withoutLastLine = 0;  // messages whose last unit ends without the last-line marker
  int64_t markersInside = 0;    // lines past a unit's first that hold the first-line marker
  int64_t startsInside = 0;     // those of them that hold it where the message's first line does
  // NoEcho off: messages whose last line, the one the last-line marker ended them by,
  // holds the first-line marker: a first line taken as a last, its message lost.
  int64_t lastLinesThatBegin = 0;
  // Where the first of each begins: the 1-based file line of the message's first
  // line, and for startsInside the line holding the marker; 0 when there is none.
  int64_t firstOverflowLine = 0;
  int64_t firstWithoutLastLine = 0;
  int64_t firstMarkerInsideLine = 0;
  int64_t firstLastLineThatBegins = 0;  // the line itself
};

// One pass over the capture at `hostPath` with `profile`, every unit read (no search
// words); `settings` gives the NoEcho mode and the file's encoding, decided already.
// A message ends without the last-line marker when its last line that is not empty
// does not begin with it (with NoEcho off only the last message of the file can), or
// when the unit runs on past the next message's first line (a line inside it holds
// the first-line marker where the unit's first line does); with NoEcho on the marker
// is not used and no message is counted so.
// The lines are then found by reading the file again as far as the first of each.
// Errors of opening and reading propagate as DosError.
CaptureFigures checkCapture(const std::string& hostPath, const Profile& profile, const Settings& settings);

}  // namespace ms
