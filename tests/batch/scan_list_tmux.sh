#!/bin/sh
# mailsift-scan --list with its standard output a terminal, an 80x25 tmux pane: the
# heading and the rows, the subjects in one column though From and To hold control
# sequences, a tab and wide characters, and nothing of the capture acting on the
# terminal (no title set, no screen cleared), for each of several terminal types.
# Usage: scan_list_tmux.sh PATH-TO-MAILSIFT-SCAN. Exits 77 (skipped) without tmux,
# python3 or the program.
set -u
program=${1:-}
. "$(dirname "$0")/../tmux_pane.sh"
command -v python3 >/dev/null 2>&1 || { echo "no python3: skipped"; exit 77; }
tmux_pane_setup scan-list
unset NO_COLOR MAILSIFT_COLORS
printf 'set -g remain-on-exit on\nset -g set-titles off\n' >>"$work/tmux.conf"

printf 'MSG\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\nTobias\r\n' >"$work/MAILSIFT.DAT"
{
  printf 'Msg #1  Date: 05 Dec 91 14:22\r\nFrom: Ann\033]2;owned\007 Smith\033[2J\r\nTo: \346\274\242\345\255\227\346\274\242 Li\r\n'
  printf 'Subj: first one\r\n\r\nfor Tobias\r\n * Origin: o\r\n'
  printf 'Msg #2\r\nFrom: Tobias\tFenwick\r\nTo: All\r\nSubj: second\033[H\r\n\r\nhi\r\n * Origin: p\r\n'
} >"$work/LIST.MSG"

for term in xterm-256color linux screen; do
  launch_env="TERM=$term LANG=C.UTF-8"
  start_program "$work" --list --all --encoding utf-8 LIST.MSG || continue
  for _ in $(seq $((50 * scale))); do [ -s "$work/status" ] && break; sleep 0.1; done
  [ "$(cat "$work/status" 2>/dev/null)" = 0 ] || fail "$term: exit status $(cat "$work/status" 2>/dev/null)"
  # The whole history: a dead pane kept on may have scrolled its first row away.
  t capture-pane -p -S - -t t | grep -v "^Pane is dead" >"$work/pane"
  [ "$(t display -p -t t '#{pane_title}')" = owned ] && fail "$term: the capture set the terminal's title"
  python3 - "$work/pane" "$term" <<'PY' || fail "$term: the pane is not the list"
import sys
rows = [r for r in open(sys.argv[1], encoding="utf-8").read().split("\n") if r.strip()]
ok = True
def check(what, good):
    global ok
    if not good:
        print("%s: %s" % (sys.argv[2], what))
        ok = False
check("the heading is not on row 1: %r" % rows[:1], rows and rows[0].startswith("FILE "))
check("not the heading and two rows: %r" % rows, len(rows) == 3)
if len(rows) == 3:
    column = rows[0].index("SUBJECT")
    check("a row runs past the pane: %r" % rows, all(len(r) < 80 for r in rows))
    check("subjects not in their column: %r" % rows, rows[1][column:] == "first one" and
          rows[2][column:].startswith("second"))
    check("the first row is not as read: %r" % rows[1], "1991-12-05 14:22 " in rows[1] and "Ann" in rows[1] and
          "\u25a0\u25a0\u25a0 Li" in rows[1])
    check("the tab is not a glyph: %r" % rows[2], "Tobias\u25cbFen" in rows[2])
sys.exit(0 if ok else 1)
PY
done
tmux_pane_result
