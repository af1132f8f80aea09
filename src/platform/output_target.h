#pragma once
// What the print-and-add step writes to: the printer device, whose bytes make one
// print job, or a file that is appended to, whole or not at all.

#include <chrono>
#include <string>
#include <string_view>

#include "platform/printer.h"
#include "platform/unique_fd.h"

namespace ms {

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
