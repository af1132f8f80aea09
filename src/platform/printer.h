#pragma once
// The printer device "LPT1:" is the system print spooler: the bytes of one print job
// are collected and piped to `lp` when the job is closed. `OutputTarget` is what the
// print-and-add step writes to: the printer device, or a file that is appended to.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/unique_fd.h"

namespace ms {

// "LPT1:", "LPT1", "PRN" or "PRN:", in any case.
bool isPrinterDevice(std::string_view name);

constexpr std::chrono::milliseconds kSpoolTimeout{30000};

// The note for stderr at exit after a print found no lp (platform/exit_notes.h).
constexpr const char* kNoLpNote = "no lp command on PATH: printing needs the cups-client package";

// Pipes one print job to `lp`, found on PATH and started without a shell; its own
// messages are discarded so that they never reach the screen. Throws DosError:
// 68 (device unavailable) when there is no lp (kNoLpNote noted for exit) or it
// cannot be started, 25 (device fault) when lp exits with a failure or stops reading
// the job, 27 (out of paper) when the job cannot be handed over for ENOSPC, 24
// (device timeout) when it has not finished within `timeout` (it is then killed).
void spoolPrintJob(std::string_view bytes, std::chrono::milliseconds timeout = kSpoolTimeout);

struct OutputTarget {
  std::string name;      // as given
  bool open = false;
  bool printer = false;  // the printer device: `job` collects the bytes
  std::string job;
  UniqueFd fd;           // a file: open for appending until closed
  std::string host;      // the file's host path
  bool made = false;     // the open made the file
  bool written = false;  // a write has gone in whole

  // A file left open closes with its target (one the open made and nothing went
  // into is removed); a print job never closed is dropped, not printed.
  OutputTarget() = default;
  ~OutputTarget();
  OutputTarget(OutputTarget&& other) noexcept;
  OutputTarget& operator=(OutputTarget&& other) noexcept;
};

// The printer device by its names, any other name a regular file opened for
// appending (made when missing) through hostPath. Throws DosError when the file
// cannot be opened.
OutputTarget openOutputTarget(std::string_view name);
// A file gets the bytes whole or not at all: they go at its end and are written back
// to the disk; on any failure the file is cut back to its size before them, so what
// it held stays byte for byte and a retry writes the bytes again whole. Each write
// holds an advisory lock on the file, so another instance adding to it meanwhile
// keeps its message. Give a message in one call.
void writeOutput(OutputTarget& target, std::string_view bytes);
// Closes the file, or hands the print job to the spooler. Closing twice does nothing
// the second time, so that the error handler can close after a failed close.
void closeOutput(OutputTarget& target, std::chrono::milliseconds spoolTimeout = kSpoolTimeout);

}  // namespace ms
