#!/bin/sh
# mailsift-scan reading "-" when standard input cannot be taken: closed, TMPDIR
# missing, TMPDIR full (a small tmpfs; needs root, skipped otherwise). Each fails the
# run (status 1) with a line that says what to fix, and counts nothing. A Ctrl-C while
# it is copied leaves nothing in TMPDIR.
# Usage: standard_input_test.sh PATH-TO-MAILSIFT-SCAN EXAMPLES-DIR
. "$(dirname "$0")/scan_script.sh"

# expect NAME EXPECTED-STDERR COMMAND...: status 1, that one line on stderr, nothing out.
expect() {
  name=$1 text=$2
  shift 2
  "$@" >"$work/out" 2>"$work/err"
  status=$?
  if [ "$status" -ne 1 ] || [ "$(cat "$work/err")" != "$text" ] || [ -s "$work/out" ]; then
    echo "FAIL $name: exit $status, stdout '$(cat "$work/out")', stderr '$(cat "$work/err")'"
    failures=$((failures + 1))
  fi
}

scan_stdin() { "$scan" --config "$examples/MAILSIFT.DAT" -p 1 --count - "$@"; }

expect "standard input closed" "mailsift-scan: standard input is closed" sh -c 'exec "$0" "$@" <&-' \
  "$scan" --config "$examples/MAILSIFT.DAT" -p 1 --count -
expect "TMPDIR missing" "mailsift-scan: cannot keep standard input in TMPDIR ($work/none): No such file or directory" \
  sh -c 'TMPDIR="$0" exec "$1" --config "$2" -p 1 --count - <"$3"' "$work/none" "$scan" "$examples/MAILSIFT.DAT" \
  "$examples/DEC14.MSG"
if small_file_system; then
  expect "TMPDIR full" "mailsift-scan: cannot keep standard input in TMPDIR ($work/small): No space left on device" \
    sh -c 'TMPDIR="$0" exec "$1" --config "$2" -p 1 --count - <"$3"' "$work/small" "$scan" \
    "$examples/MAILSIFT.DAT" "$examples/DEC14.MSG"
  [ -z "$(ls -A "$work/small")" ] || { echo "FAIL TMPDIR full: the copy was left: $(ls "$work/small")"; failures=$((failures + 1)); }
else
  echo "skipped the full TMPDIR (no tmpfs mount)"
fi

# Ctrl-C while standard input is still being copied: the copy has no name in TMPDIR
# while it is made, and nothing is left there after. The writer keeps the pipe open.
mkdir "$work/tmp"
mkfifo "$work/slow"
TMPDIR="$work/tmp" env --default-signal=INT "$scan" --config "$examples/MAILSIFT.DAT" -p 1 --count - \
  <"$work/slow" >/dev/null 2>&1 &
copying=$!
exec 3>"$work/slow"
cat "$examples/DEC14.MSG" >&3
sleep 0.3
while_copied=$(ls -A "$work/tmp")
kill -INT "$copying"
wait "$copying"
status=$?
exec 3>&-
if [ "$status" -ne 130 ] || [ -n "$while_copied" ] || [ -n "$(ls -A "$work/tmp")" ]; then
  echo "FAIL Ctrl-C while copied: exit $status, TMPDIR while copied '$while_copied', after '$(ls -A "$work/tmp")'"
  failures=$((failures + 1))
fi

# And a pipe that can be kept is read.
scan_stdin <"$examples/DEC14.MSG" >"$work/out" 2>"$work/err" &&
  [ "$(cat "$work/out")" = "-: 36 messages processed, 28 names found" ] && [ ! -s "$work/err" ] || {
  echo "FAIL the plain run: $(cat "$work/out") $(cat "$work/err")"
  failures=$((failures + 1))
}

[ "$failures" -eq 0 ] && echo "all standard input runs passed"
[ "$failures" -eq 0 ]
