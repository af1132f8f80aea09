#pragma once
// The printer device "LPT1:" is the system print spooler: the bytes of one print job,
// collected by an OutputTarget (platform/output_target.h), are piped to `lp` when the
// job is closed.

#include <chrono>
#include <string>
#include <string_view>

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

}  // namespace ms
