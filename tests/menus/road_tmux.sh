#!/bin/sh
# The typical road through the built program in an 80x25 tmux pane, on copies of the
# example files: start, L, pick the first file, Enter, Enter, the first message, the
# help screens (H, PgDn, PgDn, Esc), N, M back to the file menu, mark the file, Esc,
# y. Checks the screens on the way and the marked name on disk.
# Usage: road_tmux.sh PATH-TO-MAILSIFT [EXAMPLES-DIR]. Exits 77 (skipped) without
# tmux or without the program.
set -u
program=${1:-}
examples=${2:-$(dirname "$0")/../../examples}
[ -f "$examples/MAILSIFT.DAT" ] || { echo "no examples at '$examples': skipped"; exit 77; }
. "$(dirname "$0")/../tmux_pane.sh"
tmux_pane_setup road
stop_when_missing=1  # each step needs the one before
for f in "$examples"/*; do [ ! -f "$f" ] || cp "$f" "$work/"; done

start_program "$work" || exit 1

# Start: the title box and the file menu.
wait_for "M A I L S I F T"
wait_for "(L)ist File Names in:  (default directory)"
[ "$(row 4)" = "  ║                            M A I L S I F T                               ║" ] ||
  fail "title row: '$(row 4)'"
screen | grep -qF "for SET-UP" && fail "a SET-UP tab before a file is chosen"

# L: the picker lists the example files sorted; Enter picks the first.
send l
wait_for "Select File and Press <ENTER>"
wait_for "DEC14    MSG"
row 12 | grep -qF "║ DEC14    MSG " || fail "first line of the list: '$(row 12)'"
screen | grep -qF "GARDEN   TXT" || fail "GARDEN.TXT not listed"
send Enter
wait_for "File Menu Options (file name):  DEC14.MSG"
wait_for "<Enter> for SET-UP"

# Enter: the set-up menu with the values of a first pick.
send Enter
wait_for "Set Up Menu for:  DEC14.MSG"
screen | grep -qF "(D)isplay:  Messages containing SEARCH WORDS" || fail "display value"
screen | grep -qF "No(E)cho Mode:  OFF" || fail "NoEcho is not off for the first pick"

# Enter: the pass; the first message with a search word comes without a key.
send Enter
wait_for "MS ="
wait_for "Msg #"
message1=$(row 1)

# H, PgDn, PgDn, Esc: the three help screens in turn, then the message again.
send h
wait_for "MAILSIFT Hot Keys:"
row 8 | grep -qF "║    Esc      - to Exit MAILSIFT or to Return from HELP" || fail "hot-key row 8: '$(row 8)'"
send PgDn
wait_for "MAILSIFT Filenames:"
row 8 | grep -qF "║    Reading:  DEC14.MSG" || fail "reading row: '$(row 8)'"
send PgDn
wait_for "MAILSIFT Information Line Key"
[ "$(row 24)" = "╒═══╧═══════╕ ╒════════════╧═══════════════╕ ╒═══╧════╕╒════╧════╕ ╒═════╧═════╕" ] ||
  fail "bracket row: '$(row 24)'"
row 25 | grep -qF "║ F#/H/N/R/P/F/B/M/C/D/U/L/S/E ║ MS =" || fail "information line under the picture: '$(row 25)'"
send Escape
wait_until '[ "$(row 1)" = "$message1" ]' "Esc did not bring the message back"
screen | grep -qF "Are you SURE" && fail "Esc in help asked the exit question"

# N: the next qualifying message.
send n
wait_until '[ "$(row 1)" != "$message1" ]' "N did not show another message"

# M: back to the file menu, which now offers Mark and Delete.
send m
wait_for "Return to File Menu Options? (y/N)"
send y
wait_for "(M)ark File"
wait_for "(D)elete File"

# Mark: the file gets its "#" on disk and in the menu.
send m
wait_for "Mark DEC14.MSG? (y/N)"
send y
wait_for "File Menu Options (file name):  DEC14#.MSG"
[ -f "$work/DEC14#.MSG" ] || fail "DEC14#.MSG not on disk"
[ ! -e "$work/DEC14.MSG" ] || fail "DEC14.MSG still on disk"
screen | grep -qF "(M)ark File" && fail "the mark is offered again"

exit_by_question

tmux_pane_result
