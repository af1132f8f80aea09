#!/bin/sh
# mailsift --in from in an 80x25 tmux pane, for several terminal types: the message
# that holds the name only in its body is passed over, the one written by it is shown,
# and row 25 counts only that hit. A wrong --in is refused before the screen.
# Usage: in_fields_tmux.sh PATH-TO-MAILSIFT. Exits 77 (skipped) without tmux or the
# program.
set -u
program=${1:-}
. "$(dirname "$0")/../tmux_pane.sh"
tmux_pane_setup in-fields
stop_when_missing=1

printf 'msg\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\nMarla Quince\r\n' >"$work/MAILSIFT.DAT"
printf '%s\r\n' 'Msg #1 body only' 'From: Ottis Crane' 'To: All' '' 'Marla Quince said so.' ' * Origin: one' \
  'Msg #2 from her' 'From: Marla Quince' 'To: Marla Quince' '' 'Marla Quince again.' ' * Origin: two' >"$work/FIELDS.MSG"

"$program" --in sender FIELDS.MSG >"$work/out" 2>"$work/err"
[ $? = 2 ] || fail "a wrong --in did not end with status 2"
grep -qF -- "--in takes from, to, subject or body" "$work/err" || fail "no usage error: $(cat "$work/err")"

for term in xterm-256color linux screen; do
  launch_env="TERM=$term"
  start_program "$work" --in from FIELDS.MSG || exit 1
  wait_for "<Enter> for SET-UP"
  send Enter
  wait_for "Set Up Menu for:"
  send Enter
  wait_for "Msg #2 from her"
  screen | grep -qF "Msg #1 body only" && fail "$term: the message with the name in its body only was shown"
  # One name found in the pass: the From line's.
  row 25 | grep -qF "NF = 1 " || fail "$term: row 25 does not count one hit: $(row 25)"
  send Escape
  wait_for "(y/N)"
  send y
  for _ in $(seq $((50 * scale))); do [ -s "$work/status" ] && break; sleep 0.1; done
  [ "$(cat "$work/status" 2>/dev/null)" = 0 ] || fail "$term: exit status $(cat "$work/status" 2>/dev/null)"
done
tmux_pane_result
