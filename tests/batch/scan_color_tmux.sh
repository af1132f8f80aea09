#!/bin/sh
# mailsift-scan with its standard output a terminal, an 80x25 tmux pane: the hits in
# colour by default, in the colours of MAILSIFT_COLORS, and none with NO_COLOR set.
# Piped, the built program writes what --color=never writes, whatever TERM says.
# Usage: scan_color_tmux.sh PATH-TO-MAILSIFT-SCAN. Exits 77 (skipped) without tmux or
# the program.
set -u
program=${1:-}
. "$(dirname "$0")/../tmux_pane.sh"
tmux_pane_setup scan-color
# The panes take the environment of the run: none of its own colour settings.
unset NO_COLOR MAILSIFT_COLORS
# The program ends at once: its pane stays to be read.
printf 'set -g remain-on-exit on\n' >>"$work/tmux.conf"

printf 'MSG\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\nTobias\r\n' >"$work/MAILSIFT.DAT"
printf 'Msg #1\r\nTobias and \303\244 Tobias met\r\n * Origin: o\r\n' >"$work/A.MSG"
esc=$(printf '\033')

# The pane once the program has ended, with its attributes.
pane_after() {
  start_program "$work" "$@" || return 1
  s=$(status)
  [ "$s" = 0 ] || fail "$*: exit status $s"
  t capture-pane -e -p -t t >"$work/pane"
}
# The row of the pane that holds the hits.
hit_row() { grep -F "and ä" "$work/pane"; }

launch_env=""
pane_after A.MSG
hit_row | grep -q "${esc}\[[0-9;]*31[0-9;]*m\(${esc}\[[0-9;]*m\)*Tobias${esc}\[[0-9;]*m" ||
  fail "no red hit at the terminal: $(hit_row | od -c | head -5)"
[ "$(hit_row | grep -o "Tobias${esc}" | wc -l)" -eq 2 ] || fail "not both hits marked: $(hit_row | od -c | head -5)"

launch_env="MAILSIFT_COLORS='30;43'"
pane_after A.MSG
hit_row | grep -q "${esc}\[[0-9;]*43[0-9;]*m\(${esc}\[[0-9;]*m\)*Tobias" ||
  fail "MAILSIFT_COLORS not used: $(hit_row | od -c | head -5)"

launch_env="NO_COLOR=1"
pane_after A.MSG
grep -q "$esc" "$work/pane" && fail "coloured with NO_COLOR set: $(hit_row | od -c | head -5)"
pane_after --color=always A.MSG
hit_row | grep -q "${esc}\[[0-9;]*m\(${esc}\[[0-9;]*m\)*Tobias" || fail "--color=always did not win over NO_COLOR"

# Piped: no colour, byte for byte as --color=never, for a terminal type that has it.
cd "$work" || exit 1
TERM=xterm-256color "$program" A.MSG >"$work/auto.out" || fail "piped run failed"
"$program" --color=never A.MSG >"$work/never.out" || fail "--color=never failed"
cmp -s "$work/auto.out" "$work/never.out" || fail "piped output differs from --color=never"
grep -q "$esc" "$work/auto.out" && fail "piped output holds ESC"
TERM=xterm-256color "$program" --color=always A.MSG | grep -q "${esc}\[01;31m${esc}\[KTobias${esc}\[m${esc}\[K" ||
  fail "--color=always on a pipe is not marked as grep marks"
tmux_pane_result
