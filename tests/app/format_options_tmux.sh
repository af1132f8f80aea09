#!/bin/sh
# A format's line 3 in the built program, in an 80x25 tmux pane: the telnet log of
# examples/formats, whose format says NoEcho, starts with NoEcho ON in the set-up menu
# and reads all its 24 messages; with that word taken out, the pass ends with the hint
# that messages were lost. The Russian capture of examples/languages is read in code
# page 866 as its format says, its Cyrillic name highlighted, with no option typed.
# Usage: format_options_tmux.sh PATH-TO-MAILSIFT EXAMPLES-DIR. Exits 77 (skipped)
# without tmux or the program.
set -u
program=${1:-}
examples=${2:?usage: format_options_tmux.sh PATH-TO-MAILSIFT EXAMPLES-DIR}
. "$(dirname "$0")/../tmux_pane.sh"
tmux_pane_setup format-options
stop_when_missing=1

mkdir "$work/formats" "$work/languages"
cp "$examples/formats/MAILSIFT.DAT" "$examples/formats/TELNET.LOG" "$work/formats/"
cp "$examples/languages/MAILSIFT.DAT" "$examples/languages/RUSSIAN.866" "$work/languages/"

# Shows every message (D) and pages on with N to the last; $1 is the MS it ends with.
read_to_the_end() {
  wait_for "<Enter> for SET-UP"
  send Enter
  wait_for "Set Up Menu for:  TELNET.LOG"
  row 15 | grep -qF "No(E)cho Mode:  $2" || fail "NoEcho is not $2 at the pick: $(row 15)"
  send d
  send Enter
  for _ in $(seq 40); do
    screen | grep -qF "Last Message" && break
    send n
    pause 0.1
  done
  wait_for "Last Message"
  row 25 | grep -qF "MS = $1 " || fail "the pass did not end with MS = $1: $(row 25)"
}

start_program "$work/formats" TELNET.LOG || exit 1
read_to_the_end 24 ON
row 25 | grep -qF "Try NoEcho" && fail "a NoEcho pass says messages were lost: $(row 25)"
exit_by_question

# Line 3 emptied: NoEcho is off after the first pick, and half the messages are lost.
sed 's/^NoEcho\r$/\r/' "$examples/formats/MAILSIFT.DAT" >"$work/formats/MAILSIFT.DAT"
start_program "$work/formats" TELNET.LOG || exit 1
read_to_the_end 12 OFF
row 25 | grep -qF "...Messages Lost: Try NoEcho!" || fail "the lost messages are not named: $(row 25)"
exit_by_question

start_program "$work/languages" RUSSIAN.866 || exit 1
wait_for "<Enter> for SET-UP"
send Enter
wait_for "Set Up Menu for:  RUSSIAN.866"
send Enter
wait_for "Msg #1 of 4"
screen | grep -qF "Привет всем! Узел в городе Москва снова работает." || fail "code page 866 is not read: $(screen | sed -n 6p)"
esc=$(printf '\033')
t capture-pane -e -p -t t | grep -F "Привет всем" | grep -q "${esc}\[[0-9;]*mМосква" ||
  fail "the name is not highlighted in code page 866"
exit_by_question
tmux_pane_result
