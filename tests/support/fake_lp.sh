#!/bin/sh
# A stand-in for lp, put first on PATH under the name lp by the tests that print. What
# it does is set in its environment:
#   FAKE_LP_JOBS    a file each job is appended to, byte for byte; without it the job
#                   is read and dropped
#   FAKE_LP_RUNS    a file that gets a line for each run: its arguments
#   FAKE_LP_PIDS    a file that gets the process id of each run (still the same
#                   process when it hangs)
#   FAKE_LP_TAKES   all (default): reads the whole job, then exits with FAKE_LP_STATUS
#                   (default 0); nothing: exits 0 at once, reading none of it; killed:
#                   dies by SIGKILL at once; hang: reads nothing and sleeps
#                   FAKE_LP_HANG_SECONDS (default 600) unless killed
# Like lp it talks on stdout and stderr, which must not reach the screen.
[ -z "${FAKE_LP_RUNS:-}" ] || echo "$*" >>"$FAKE_LP_RUNS"
[ -z "${FAKE_LP_PIDS:-}" ] || echo "$$" >>"$FAKE_LP_PIDS"
echo "request id is lp-1"
echo "note" >&2
case "${FAKE_LP_TAKES:-all}" in
  nothing) exit 0 ;;
  killed) kill -9 $$ ;;
  # exec: the sleep itself is what a time limit kills.
  hang) exec sleep "${FAKE_LP_HANG_SECONDS:-600}" ;;
esac
cat >>"${FAKE_LP_JOBS:-/dev/null}" || exit 1
exit "${FAKE_LP_STATUS:-0}"
