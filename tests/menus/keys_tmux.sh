#!/bin/sh
# Keys that no screen binds, typed for real in an 80x25 tmux pane: á ñ é Ö (UTF-8),
# Shift+Tab and Alt+W on the file menu, the picker, the set-up menu and the message
# screen. Every add-to key has a file, so a key taken for F2 or Alt+F6 would write
# one; Shift+Tab and Alt+W once toggled Sound and Upper Case Check. Nothing may be
# written, renamed or toggled: the directory listing and the set-up rows stay as
# they were. Then á typed after P and after I shows as typed.
# Usage: keys_tmux.sh PATH-TO-MAILSIFT. Exits 77 (skipped) without tmux or the program.
set -u
program=${1:-}
. "$(dirname "$0")/../tmux_pane.sh"
tmux_pane_setup keys
stop_when_missing=1
# tmux takes the keys' characters, and shows the pane's, as UTF-8.
export LC_ALL=C.UTF-8

data="$work/data"
mkdir "$data"
{
  printf 'MSG\r\nMsg #\r\n\r\n * Origin:\r\n^\r\n'
  for i in $(seq 20); do printf 'ADD%s\r\n' "$i"; done
  printf '~~\r\nAnn Ward\r\n'
} >"$data/MAILSIFT.DAT"
{
  for i in 1 2 3; do
    printf 'Msg #%s\r\nFrom: Sam\r\nTo: All\r\n\r\nGreetings to Ann Ward, number %s.\r\n * Origin: Test\r\n' "$i" "$i"
  done
} >"$data/NEWS.MSG"

listing() { (cd "$data" && ls -lA --time-style=+ | sed 1d); }
# The keys, one by one: Alt+W must reach the program as one ESC w, not as Esc.
foreign_keys() {
  for key in á ñ é Ö BTab M-w; do
    send "$key"
    pause 0.1
  done
  pause 0.3
}
# The pane (rows $1 to $2) before and after the foreign keys must be the same.
unchanged_by_foreign_keys() {
  before=$(screen | sed -n "$1,$2p")
  foreign_keys
  after=$(screen | sed -n "$1,$2p")
  [ "$before" = "$after" ] || fail "$3 changed:
--- before
$before
--- after
$after"
  [ "$(listing)" = "$listed" ] || fail "$3: the directory changed: $(listing)"
}

start_program "$data" || exit 1
wait_for "(L)ist File Names in:  (default directory)"
listed=$(listing)

# The file menu, then a path with á.
unchanged_by_foreign_keys 1 25 "the file menu"
send P
pause 0.2
for key in / t m p / á; do send "$key"; done
send Enter
wait_for "(L)ist File Names in:  /tmp/á/"
send P
pause 0.2
send Enter
wait_for "(L)ist File Names in:  (default directory)"

# The picker: the bar stays on the first line and nothing is picked.
send l
wait_for "Select File and Press <ENTER>"
wait_for "NEWS     MSG"
unchanged_by_foreign_keys 1 25 "the picker"
send Enter
wait_for "File Menu Options (file name):  NEWS.MSG"

# The set-up menu, then a special search with á, and I again to clear it.
send Enter
wait_for "Set Up Menu for:  NEWS.MSG"
setup_rows=$(screen | sed -n '10,16p')
unchanged_by_foreign_keys 1 25 "the set-up menu"
send i
pause 0.2
for key in á ñ; do send "$key"; done
send Enter
wait_for "(I)nput Special Search:  áñ"
send i
wait_for "(I)nput Special Search:  NO"

# The message screen: the message rows stay, no add-to file appears.
send Enter
wait_for "Msg #1"
wait_for "MS ="
unchanged_by_foreign_keys 1 24 "the message screen"
screen | grep -qF "Are you SURE" && fail "a key of the message screen asked the exit question"

# Back in the file menu (mark and delete offered): nothing renamed or deleted; then
# the set-up rows as they were before the message screen's keys.
send m
wait_for "Return to File Menu Options? (y/N)"
send y
wait_for "(M)ark File"
unchanged_by_foreign_keys 1 25 "the file menu after the pass"
send Enter
wait_for "Set Up Menu for:  NEWS.MSG"
[ "$(screen | sed -n '10,16p')" = "$setup_rows" ] || fail "the set-up rows changed:
$(screen | sed -n '10,16p')"

exit_by_question
tmux_pane_result
