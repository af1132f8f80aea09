#include "console/terminal_signals.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace ms {
namespace {

// Every signal a user or another program may send whose default ends the program;
// the real-time ones are added at run time. The faults the program itself raises
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS) keep their core dump.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGALRM,   SIGVTALRM, SIGPROF,
                                  SIGXCPU, SIGXFSZ, SIGPIPE, SIGPOLL, SIGPWR,  SIGSTKFLT};

// What the handlers may touch: plain data, set before they are installed.
volatile sig_atomic_t gInterrupted = 0;
int gHandled[NSIG];
int gHandledCount = 0;
int gFd = -1;
termios gShellModes{};
char gRestore[512];
size_t gRestoreLength = 0;
struct sigaction gPrevious[NSIG];
bool gInstalled = false;

void onInterrupt(int) { gInterrupted = 1; }

// Only async-signal-safe calls: the program may be anywhere, inside curses or malloc.
void onEndingSignal(int sig) {
  const int savedErrno = errno;
  for (size_t done = 0; done < gRestoreLength;) {
    ssize_t n = ::write(gFd, gRestore + done, gRestoreLength - done);
    if (n <= 0 && errno != EINTR) break;
    if (n > 0) done += size_t(n);
  }
  ::tcsetattr(gFd, TCSADRAIN, &gShellModes);
  errno = savedErrno;
  // A status, not the signal again: the default action of SIGQUIT would leave a core
  // file for what is a way out for the user.
  ::_exit(128 + sig);
}

// The ending signals that are not ignored now: one ignored when the program starts
// (SIGPIPE and SIGXFSZ, whose failed writes the program reports; a signal a caller
// chose to keep away, as nohup does) stays ignored.
void findEndingSignals() {
  gHandledCount = 0;
  auto add = [](int sig) {
    struct sigaction now{};
    if (sigaction(sig, nullptr, &now) == 0 && now.sa_handler != SIG_IGN) gHandled[gHandledCount++] = sig;
  };
  for (int sig : kEndingSignals) add(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) add(sig);
}

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction action{};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < gHandledCount; ++i) sigaddset(&action.sa_mask, gHandled[i]);
  sigaddset(&action.sa_mask, SIGINT);
  action.sa_flags = flags;
  sigaction(sig, &action, &gPrevious[sig]);
}

}  // namespace

TerminalSignals::TerminalSignals(int fd, const termios& shellModes, std::string restore) {
  if (gInstalled) throw std::logic_error("terminal signals are handled already");
  gFd = fd;
  gShellModes = shellModes;
  gRestoreLength = std::min(restore.size(), sizeof gRestore);
  std::memcpy(gRestore, restore.data(), gRestoreLength);
  gInterrupted = 0;
  // SA_RESTART: a Ctrl-C during a read of a file or a wait for lp is only a key.
  findEndingSignals();
  install(SIGINT, onInterrupt, SA_RESTART);
  for (int i = 0; i < gHandledCount; ++i) install(gHandled[i], onEndingSignal, 0);
  gInstalled = true;
}

TerminalSignals::~TerminalSignals() {
  sigaction(SIGINT, &gPrevious[SIGINT], nullptr);
  for (int i = 0; i < gHandledCount; ++i) sigaction(gHandled[i], &gPrevious[gHandled[i]], nullptr);
  gInstalled = false;
}

bool TerminalSignals::takeInterrupt() {
  if (!gInterrupted) return false;
  gInterrupted = 0;
  return true;
}

}  // namespace ms
