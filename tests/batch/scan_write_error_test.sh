#!/bin/sh
# mailsift-scan onto output that cannot take it: a full device, a closed standard
# output, a full file system, a file size limit. Each run must say so on stderr and
# exit non-zero, so a script can tell its output is incomplete. A reader that has gone
# is no such failure.
# Usage: scan_write_error_test.sh PATH-TO-MAILSIFT-SCAN EXAMPLES-DIR
. "$(dirname "$0")/scan_script.sh"

# expect_write_error NAME EXPECTED-TEXT COMMAND...: the command's stderr is in $work/err.
expect_write_error() {
  name=$1 text=$2
  shift 2
  "$@" 2>"$work/err"
  status=$?
  if [ "$status" -eq 0 ] || ! grep -q "^mailsift-scan: write error: $text" "$work/err"; then
    echo "FAIL $name: exit $status, stderr: $(cat "$work/err")"
    failures=$((failures + 1))
  fi
}

run() { "$scan" --config "$examples/MAILSIFT.DAT" "$@"; }

expect_write_error "messages to /dev/full" "No space left on device" sh -c 'exec "$0" "$@" >/dev/full' \
  "$scan" --config "$examples/MAILSIFT.DAT" "$examples/DEC14.MSG"
expect_write_error "counts to /dev/full" "No space left on device" sh -c 'exec "$0" "$@" >/dev/full' \
  "$scan" --config "$examples/MAILSIFT.DAT" --count "$examples/DEC14.MSG"
expect_write_error "help to /dev/full" "No space left on device" sh -c 'exec "$0" "$@" >/dev/full' \
  "$scan" --help
expect_write_error "standard output closed" "Bad file descriptor" sh -c 'exec "$0" "$@" >&-' \
  "$scan" --config "$examples/MAILSIFT.DAT" "$examples/DEC14.MSG" "$examples/GARDEN.TXT"

# A reader that quits early (| head): the run ends there quietly with status 0, as a
# search tool does, with all jobs or one; a file that could not be read before is
# still told, and still fails the run.
for jobs in 1 4; do
  { "$scan" --config "$examples/MAILSIFT.DAT" -j $jobs --all "$examples/SYSOPS.MSG" "$examples/SYSOPS.MSG" \
      2>"$work/err"; echo $? >"$work/status"; } | head -c 1 >/dev/null
  status=$(cat "$work/status")
  if [ "$status" -ne 0 ] || [ -s "$work/err" ]; then
    echo "FAIL reader gone, -j $jobs: exit $status, stderr: $(cat "$work/err")"
    failures=$((failures + 1))
  fi
done
{ "$scan" --config "$examples/MAILSIFT.DAT" -j 1 --all "$work/NOSUCH.MSG" "$examples/SYSOPS.MSG" \
    2>"$work/err"; echo $? >"$work/status"; } | head -c 1 >/dev/null
status=$(cat "$work/status")
if [ "$status" -ne 1 ] || ! grep -q "NOSUCH.MSG" "$work/err" || grep -q "write error" "$work/err"; then
  echo "FAIL a missing file, then the reader gone: exit $status, stderr: $(cat "$work/err")"
  failures=$((failures + 1))
fi

# Nothing to write: a closed standard output is no error then.
sh -c 'exec "$0" "$@" >&-' "$scan" --config "$examples/MAILSIFT.DAT" --special NOSUCHNAMEANYWHERE \
  "$examples/DEC14.MSG" 2>"$work/err" || {
  echo "FAIL nothing written, standard output closed: $(cat "$work/err")"
  failures=$((failures + 1))
}

# A file system that fills up part way: what was written is a cut-off part, and the
# run says so. Needs a tmpfs mount (root); skipped otherwise.
if small_file_system; then
  expect_write_error "full file system" "No space left on device" sh -c 'exec "$0" "$@" >"'"$work/small/out"'"' \
    "$scan" --config "$examples/MAILSIFT.DAT" --all "$examples/DEC14.MSG"
  [ -s "$work/small/out" ] || { echo "FAIL full file system: nothing written before it filled"; failures=$((failures + 1)); }
else
  echo "skipped the full file system (no tmpfs mount)"
fi

# A file size limit (ulimit -f, in blocks of 512 bytes) that the output passes: a
# write error like a full disk, not the end by SIGXFSZ.
expect_write_error "file size limit" "File too large" sh -c 'ulimit -f 2; exec "$0" "$@" >"'"$work/limited"'"' \
  "$scan" --config "$examples/MAILSIFT.DAT" --all "$examples/DEC14.MSG"
[ "$(wc -c <"$work/limited")" -eq 1024 ] || { echo "FAIL file size limit: $(wc -c <"$work/limited") bytes written"; failures=$((failures + 1)); }

# And the same runs onto a file that takes them exit 0 with nothing on stderr.
run "$examples/DEC14.MSG" >"$work/out" 2>"$work/err" && [ ! -s "$work/err" ] && [ -s "$work/out" ] || {
  echo "FAIL the plain run: $(cat "$work/err")"
  failures=$((failures + 1))
}

[ "$failures" -eq 0 ] && echo "all write error runs passed"
[ "$failures" -eq 0 ]
