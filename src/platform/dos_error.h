#pragma once
// Failures of file, device and directory operations carry the program's error
// numbers. They are raised, never handled where they arise: the handler installed at
// start-up decides how to go on, and `guarded` carries its decision out.

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace ms {

namespace err {
constexpr int deviceTimeout = 24;
constexpr int deviceFault = 25;
constexpr int outOfPaper = 27;
constexpr int fileNotFound = 53;
constexpr int deviceIo = 57;
constexpr int fileAlreadyExists = 58;
constexpr int diskFull = 61;
constexpr int readPastEnd = 62;
constexpr int badRecordNumber = 63;
constexpr int badFileName = 64;
constexpr int deviceUnavailable = 68;
constexpr int permissionDenied = 70;
constexpr int diskNotReady = 71;
constexpr int diskMedia = 72;
constexpr int pathNotFound = 76;
}  // namespace err

// Where a failure arose, as far as its message tells it: some numbers name the
// printer when the printer device failed and a drive otherwise.
enum class FailedDevice { disk, printer };

struct DosError : std::runtime_error {
  DosError(int number, const std::string& what, FailedDevice device = FailedDevice::disk)
      : std::runtime_error(what), number(number), device(device) {}
  int number;
  FailedDevice device;
};

enum class Resume { retry, continueAfter, abandonStep };

// Thrown to give up the step in progress; caught by the named step that owns it
// (a menu action, the print-and-add step, a directory listing).
struct AbandonStep {};

// Thrown by the program end to unwind to main with the exit status.
struct ProgramEnd {
  explicit ProgramEnd(int exitStatus, std::string stderrNote = {})
      : status(exitStatus), note(std::move(stderrNote)) {}
  int status = 0;
  std::string note;  // a line for stderr once the terminal is restored; empty: none
};

using ErrorHandler = std::function<Resume(const DosError&)>;

struct ErrorRoute {
  ErrorHandler handler;  // installed at start-up; empty: errors propagate
};

// Runs `op`; on a DosError asks the installed handler: retry runs it again, continue
// returns `fallback`, abandon throws AbandonStep. The handler itself may throw
// ProgramEnd.
template <class Op, class T = std::invoke_result_t<Op>>
auto guarded(const ErrorRoute& route, Op&& op) {
  for (;;) {
    try {
      return op();
    } catch (const DosError& e) {
      if (!route.handler) throw;
      switch (route.handler(e)) {
        case Resume::retry:
          continue;
        case Resume::continueAfter:
          if constexpr (std::is_void_v<T>) return;
          else return T{};
        case Resume::abandonStep:
          throw AbandonStep{};
      }
    }
  }
}

// Runs one step of the program: a menu action, the listing, printing or adding, a
// bookmark, opening or reading a pass. The only catcher of AbandonStep: an abandon
// raised inside (after the handler's message) gives the step up and its caller goes
// on. True when the step ran to its end.
template <class Step>
bool runStep(Step&& step) {
  try {
    step();
    return true;
  } catch (const AbandonStep&) {
    return false;
  }
}

}  // namespace ms
