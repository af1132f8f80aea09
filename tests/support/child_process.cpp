/*
 * Reads the process's peak memory and runs work in a forked child, its result returned as the exit
 * status.
 */
#include "support/child_process.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

namespace ms::testing {

int64_t peakResident() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux counts ru_maxrss in KiB.
  return int64_t(usage.ru_maxrss) * 1024;
}

int statusInChild(const std::function<int()>& work) {
  const pid_t child = fork();
  // _exit skips the exit handlers and the stdio flush inherited from the parent.
  if (child == 0) _exit(std::clamp(work(), 0, 255));
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace ms::testing
