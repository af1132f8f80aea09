#!/bin/sh
# Runs the built program in an 80x25 tmux pane in an empty directory: the box for a
# missing configuration, then the line for a badly formed one; only Esc ends each.
# Usage: startup_tmux_test.sh PATH-TO-MAILSIFT. Exits 77 (skipped) without tmux or
# without the program.
set -u
program=${1:-}
. "$(dirname "$0")/../tmux_pane.sh"
tmux_pane_setup startup

still_running() {
  pause 0.3
  [ ! -e "$work/status" ] || fail "ended on a key other than Esc"
}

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
start_program "$work/empty"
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
start_program "$work/malformed"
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

tmux_pane_result
