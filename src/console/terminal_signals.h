#pragma once
// The signals that reach a program on a terminal. Ctrl-C (SIGINT) is a key: the Esc
// of the screen it is typed on, taken at the next look at the keyboard. Every other
// signal whose default ends the program (SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM,
// the real-time ones, ...) ends it at once with 128 + the signal's number, after the
// terminal has its modes, its normal screen and its cursor back; one that is ignored
// when the program starts (SIGPIPE, SIGXFSZ) stays ignored.

#include <termios.h>

#include <string>

namespace ms {

class TerminalSignals {
 public:
  // `restore` is written to `fd` and `shellModes` set on it when an ending signal
  // comes: the sequences that leave the program's screen, and the modes the terminal
  // had before the program. The dispositions found are put back on destruction.
  TerminalSignals(int fd, const termios& shellModes, std::string restore);
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // True once for each Ctrl-C since the last call (several close together are one).
  bool takeInterrupt();
};

}  // namespace ms
