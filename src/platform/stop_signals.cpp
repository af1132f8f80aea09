/*
 * Turns SIGINT and SIGTERM into a stored signal number and a byte in a pipe. The constructor sets
 * both up, noteStop fills them, and the accessors read them. The state is file-wide because a
 * handler is passed no object.
 */
#include "platform/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace ms {
namespace {

volatile sig_atomic_t gReceived = 0;
int gPipe[2] = {-1, -1};
struct sigaction gOldInterrupt, gOldTerminate;

void noteStop(int signal) {
  // write can change errno under the code the signal interrupted.
  const int savedErrno = errno;
  gReceived = signal;
  if (gPipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &byte, 1);
  }
  errno = savedErrno;
}

}  // namespace

StopSignals::StopSignals() {
  gReceived = 0;
  // Non-blocking, so a full pipe cannot hang the handler.
  if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) gPipe[0] = gPipe[1] = -1;
  struct sigaction action {};
  action.sa_handler = noteStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  // A signal ignored by whoever started the program (a job in the background) stays so.
  ::sigaction(SIGINT, nullptr, &gOldInterrupt);
  ::sigaction(SIGTERM, nullptr, &gOldTerminate);
  if (gOldInterrupt.sa_handler != SIG_IGN) ::sigaction(SIGINT, &action, nullptr);
  if (gOldTerminate.sa_handler != SIG_IGN) ::sigaction(SIGTERM, &action, nullptr);
}

StopSignals::~StopSignals() {
  ::sigaction(SIGINT, &gOldInterrupt, nullptr);
  ::sigaction(SIGTERM, &gOldTerminate, nullptr);
  // Closed only after the old dispositions are back, so a late signal finds no closed descriptor.
  for (int& end : gPipe) {
    if (end >= 0) ::close(end);
    end = -1;
  }
}

int StopSignals::fd() const { return gPipe[0]; }

int StopSignals::received() const { return gReceived; }

}  // namespace ms
