#!/bin/sh
# Names beyond code page 437 in an 80x25 tmux pane: a directory named in Cyrillic is
# typed after P and listed by L, its files show by their names (a wide character as
# ■), and a Cyrillic letter typed in lower case jumps to the name that begins with it;
# under three terminal types.
# Usage: script_names_tmux.sh PATH-TO-MAILSIFT. Exits 77 (skipped) without tmux or the
# program.
set -u
program=${1:-}
. "$(dirname "$0")/../tmux_pane.sh"
tmux_pane_setup script-names
stop_when_missing=1

data="$work/data"
mkdir -p "$data/Почта"
printf 'MSG\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\nAnn Ward\r\n' >"$data/MAILSIFT.DAT"
for name in ALPHA.MSG Письмо.msg Заметки.msg 王.msg; do
  printf 'Msg #1\r\n * Origin: o\r\n' >"$data/Почта/$name"
done

# Under three terminal types: the characters arrive as typed whatever the keys send.
for term in xterm-256color linux screen-256color; do
  echo "TERM=$term"
  launch_env="TERM=$term" start_program "$data" || exit 1
  wait_for "(L)ist File Names in:  (default directory)"
  send p
  send -l 'Почта'
  send Enter
  wait_for "(L)ist File Names in:  Почта"
  send l
  wait_for "Select File and Press <ENTER>"
  # Sorted ALPHA, Заметки, Письмо, 王: a character code page 437 lacks comes after its
  # own, by its code.
  wait_for "║ ■        msg"
  [ "$(row 13 | sed 's/.*║ \(.*msg\) .*/\1/')" = "Заметки  msg" ] || fail "row 13 is not Заметки: $(row 13)"
  [ "$(row 14 | sed 's/.*║ \(.*msg\) .*/\1/')" = "Письмо   msg" ] || fail "row 14 is not Письмо: $(row 14)"
  [ "$(row 15 | sed 's/.*║ \(.*msg\) .*/\1/')" = "■        msg" ] || fail "row 15 is not 王: $(row 15)"
  send -l 'з'
  pause 0.3
  send Enter
  wait_for "File Menu Options (file name):  Заметки.msg"
  exit_by_question
done
tmux_pane_result
