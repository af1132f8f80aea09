#!/bin/sh
# Runs the built program in an 80x25 tmux pane in an empty directory: the box for a
# missing configuration, then the line for a badly formed one; only Esc ends each.
# Usage: startup_tmux_test.sh PATH-TO-MAILSIFT. Exits 77 (skipped) without tmux or
# without the program.
set -u
program=${1:-}
command -v tmux >/dev/null 2>&1 || { echo "no tmux: skipped"; exit 77; }
[ -n "$program" ] && [ -x "$program" ] || { echo "no program at '$program': skipped"; exit 77; }

work=$(mktemp -d /tmp/mailsift-tmux-XXXXXX)
socket="mailsift-test-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT INT TERM
printf 'set -g status off\n' >"$work/tmux.conf"
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Starts the program in $1 as the only pane of a fresh session; its exit status
# goes to $work/status.
start() {
  tmux -L "$socket" kill-server 2>/dev/null
  rm -f "$work/status"
  tmux -L "$socket" -f "$work/tmux.conf" new-session -d -s t -x 80 -y 25 \
    "cd '$1' && '$program'; echo \$? >'$work/status'" || fail "tmux did not start"
}

screen() { tmux -L "$socket" capture-pane -p -t t | sed 's/ *$//'; }

# Waits up to five seconds for the pane to show the text $1.
wait_for() {
  for _ in $(seq 50); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "never showed: $1"
  screen
  return 1
}

# The exit status once the program has ended, or "running".
status() {
  for _ in $(seq 30); do
    [ -s "$work/status" ] && { cat "$work/status"; return; }
    sleep 0.1
  done
  echo running
}

still_running() {
  sleep 0.3
  [ ! -e "$work/status" ] || fail "ended on a key other than Esc"
}

send() { tmux -L "$socket" send-keys -t t "$@"; }

expected_box=$(cat <<'BOX'







                ╔═════════════════════════════════════════════╗
                ║                                             ║
                ║     CAN'T FIND ANY MAIL????.DAT FILES!      ║
                ║        They must be located in the          ║
                ║        default Drive and Directory!         ║
                ║                                             ║
                ║          Press Esc key to exit...           ║
                ╚═════════════════════════════════════════════╝
BOX
)

mkdir "$work/empty"
start "$work/empty"
if wait_for "Press Esc key to exit..."; then
  actual=$(screen | head -n 15)
  [ "$actual" = "$expected_box" ] || { fail "the box differs"; printf '%s\n' "$actual"; }
  send x Enter Space
  still_running
  send Escape
  s=$(status)
  [ "$s" = 1 ] || fail "missing configuration: exit status $s, expected 1"
fi

mkdir "$work/malformed"
printf 'MSG TXT\r\nMsg #\r\n' >"$work/malformed/MAILSIFT.DAT"
start "$work/malformed"
if wait_for "Bad format in DAT file"; then
  actual=$(screen | head -n 1)
  [ "$actual" = "Bad format in DAT file, can't continue (press ESC to exit)." ] ||
    fail "the bad-format line differs: '$actual'"
  [ -z "$(screen | tail -n +2 | tr -d '\n ')" ] || fail "more than the bad-format line on screen"
  send q Enter
  still_running
  send Escape
  s=$(status)
  [ "$s" = 1 ] || fail "bad format: exit status $s, expected 1"
fi

[ "$failures" -eq 0 ] && echo "passed"
[ "$failures" -eq 0 ]
