// mailsift-scan: the reading pass for scripts and pipelines.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "batch/scan_cli.h"
#include "platform/write_signals.h"
#include "platform/fd_output.h"
#include "version.h"

int main(int argc, char** argv) {
  ms::ignoreWriteSignals();
  const std::vector<std::string> args(argv, argv + argc);
  // Standard output through a buffer that keeps its write errors: a full disk or a
  // closed output must not end as if everything was written.
  ms::FdOutput output(STDOUT_FILENO);
  // A pipe that holds a megabyte (where the system allows it) wakes its reader and
  // this writer a sixteenth as often as one of 64 KiB on a large output.
  if (struct stat status{}; ::fstat(STDOUT_FILENO, &status) == 0 && S_ISFIFO(status.st_mode) &&
                             ::fcntl(STDOUT_FILENO, F_GETPIPE_SZ) < (1 << 20))
    ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
  std::ostream out(&output);
  ms::ScanTerminal terminal{::isatty(STDOUT_FILENO) != 0, ::isatty(STDERR_FILENO) != 0};
  if (winsize size{}; terminal.stdoutIsTerminal && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
    terminal.columns = size.ws_col;
  terminal.colors = ms::colorEnvironmentOf(std::getenv("TERM"), std::getenv("NO_COLOR"), std::getenv("MAILSIFT_COLORS"));
  // Looked at before anything is opened: a closed standard input would hand its number
  // to the first file the tool opens, and "-" would read that.
  if (::fcntl(STDIN_FILENO, F_GETFD) == -1) terminal.inputFd = -1;
  int status = ms::runScanCli(args, out, std::cerr, terminal, MAILSIFT_VERSION, [&output] { return output.failure(); });
  // Close reports what only the last write-back finds; a failure told already is not
  // told twice, and a reader that has gone is no failure.
  const bool toldBefore = output.failure() != 0;
  if (!output.close() && !toldBefore && output.failure() != EPIPE) {
    std::cerr << "mailsift-scan: write error: " << ms::errnoText(output.failure()) << "\n";
    status = 1;
  }
  return status;
}
