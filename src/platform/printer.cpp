#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>
#include <utility>

#include "platform/ascii.h"
#include "platform/dos_error.h"
#include "platform/exit_notes.h"
#include "platform/unique_fd.h"

extern char** environ;

namespace ms {
namespace {

using Clock = std::chrono::steady_clock;

// `lp` in the directories of PATH. Empty entries (the current directory) are
// skipped: the download directory is no place to pick a program from.
std::string findLp() {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!dirs.empty()) {
    size_t colon = dirs.find(':');
    std::string_view dir = dirs.substr(0, colon);
    dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
    if (dir.empty()) continue;
    std::string candidate = std::string(dir) + "/lp";
    struct stat st;
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return {};
}

[[noreturn]] void fail(int number, const char* what) {
  throw DosError(number, std::string("printer: ") + what, FailedDevice::printer);
}

struct Pipe {
  UniqueFd read, write;
  Pipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) fail(err::deviceUnavailable, "no pipe for lp");
    read.reset(fds[0]);
    write.reset(fds[1]);
  }
};

// Between fork and exec only async-signal-safe calls: the sound worker may hold
// locks in the parent.
[[noreturn]] void runLp(const std::string& lp, const Pipe& job, const Pipe& status, int devNull, pid_t parent) {
  // A group of its own: Ctrl-C and Ctrl-\ on the terminal are for the program, not the
  // job. Ended with the program rather than left running without it.
  setpgid(0, 0);
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(127);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  signal(SIGPIPE, SIG_DFL);
  signal(SIGXFSZ, SIG_DFL);
  dup2(job.read.get(), STDIN_FILENO);
  dup2(devNull, STDOUT_FILENO);
  dup2(devNull, STDERR_FILENO);
  char* const argv[] = {const_cast<char*>("lp"), const_cast<char*>("-s"), nullptr};
  execve(lp.c_str(), argv, environ);
  int e = errno;
  ssize_t ignored = write(status.write.get(), &e, sizeof e);
  (void)ignored;
  _exit(127);
}

// True when exec failed: the status pipe closes on a good exec and brings errno on a bad one.
bool execFailed(Pipe& status) {
  status.write.reset();
  int e = 0;
  ssize_t n;
  do {
    n = ::read(status.read.get(), &e, sizeof e);
  } while (n < 0 && errno == EINTR);
  return n > 0;
}

// ENOSPC is what a printer port reports for paper out.
enum class Feed { done, broken, outOfPaper, timedOut };

// Writes the job without blocking past `deadline`. SIGPIPE is ignored meanwhile, so
// that an lp that quits early gives EPIPE instead of ending the program.
Feed feed(int fd, std::string_view bytes, Clock::time_point deadline) {
  struct sigaction ignore = {}, old = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &old);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  Feed result = Feed::done;
  while (!bytes.empty()) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      result = Feed::timedOut;
      break;
    }
    pollfd p = {fd, POLLOUT, 0};
    if (::poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) {
      result = Feed::broken;
      break;
    }
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      result = errno == ENOSPC ? Feed::outOfPaper : Feed::broken;  // EPIPE above all
      break;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  sigaction(SIGPIPE, &old, nullptr);
  return result;
}

// The exit status of lp; it is killed and reaped when not done by `deadline`.
bool waitForLp(pid_t pid, Clock::time_point deadline, int& status) {
  for (;;) {
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno != EINTR) {
      status = 0;  // reaped elsewhere: its verdict is lost, take the job as handed over
      return true;
    }
    if (Clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace

bool isPrinterDevice(std::string_view name) {
  std::string u;
  for (char c : name) u += upperAscii(c);
  return u == "LPT1:" || u == "LPT1" || u == "PRN" || u == "PRN:";
}

void spoolPrintJob(std::string_view bytes, std::chrono::milliseconds timeout) {
  std::string lp = findLp();
  if (lp.empty()) {
    // Row 25 can only say the printer is out of reach; stderr names what to install.
    noteForExit(kNoLpNote);
    fail(err::deviceUnavailable, "no lp on PATH");
  }
  Pipe job, status;
  UniqueFd devNull(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  if (!devNull.valid()) fail(err::deviceUnavailable, "no /dev/null");
  const pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid == 0) runLp(lp, job, status, devNull.get(), parent);
  devNull.reset();
  if (pid < 0) fail(err::deviceUnavailable, "cannot start lp");
  job.read.reset();
  if (execFailed(status)) {
    int ignored;
    while (::waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
    }
    fail(err::deviceUnavailable, "lp does not start");
  }
  Clock::time_point deadline = Clock::now() + timeout;
  Feed fed = feed(job.write.get(), bytes, deadline);
  job.write.reset();  // lp sees the end of the job
  int exitStatus = 0;
  if (fed == Feed::timedOut) deadline = Clock::now();
  if (!waitForLp(pid, deadline, exitStatus)) fail(err::deviceTimeout, "lp did not finish in time");
  if (fed == Feed::outOfPaper) fail(err::outOfPaper, "out of paper");
  if (fed == Feed::broken) fail(err::deviceFault, "lp stopped reading the job");
  if (!WIFEXITED(exitStatus) || WEXITSTATUS(exitStatus) != 0) fail(err::deviceFault, "lp failed");
}

}  // namespace ms
