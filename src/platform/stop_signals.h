#pragma once
// Ctrl-C (SIGINT) and SIGTERM as a request to stop, for a program that waits on
// files rather than reading a keyboard: the signal is noted and makes a descriptor
// readable, so a wait can end on it and the program can end at a clean point.

namespace ms {

class StopSignals {
 public:
  // One at a time in a process; the dispositions found are put back on destruction.
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Readable once a stop signal came (or -1 when no pipe could be made: the signal is
  // still noted).
  int fd() const;
  // The signal that came, or 0.
  int received() const;
};

}  // namespace ms
