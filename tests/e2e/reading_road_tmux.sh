#!/bin/sh
# The rest of the road through the built program in an 80x25 tmux pane, on copies of
# the examples: what the other runs under tmux leave out. SYSOPS.MSG picked with the
# arrows; the hit in colour; paging; P to a fake lp on PATH and F1 to KEEPERS.TXT,
# both checked byte for byte; F3 to a file in a missing directory and the error it
# gives; long lines wrapped; R back to the message before; the Ctrl-Z mark; the last
# message, where Q asks the exit question; M and Delete. Then FILELIST.BBS overflows
# and ends at its last-line marker without a hint, WELCOME.TXT with the hint about the
# first line, and LINUXBOX.CAP is read by its LF line ends; Esc, y.
# Usage: reading_road_tmux.sh PATH-TO-MAILSIFT EXAMPLES-DIR. Exits 77 (skipped)
# without tmux or without the program.
set -u
program=${1:-}
examples=${2:-}
[ -f "$examples/SYSOPS.MSG" ] || { echo "no generated examples at '$examples': skipped"; exit 77; }
. "$(dirname "$0")/../tmux_pane.sh"
tmux_pane_setup reading
stop_when_missing=1  # each step needs the one before
for f in "$examples"/*; do [ ! -f "$f" ] || cp "$f" "$work/"; done

# The printer: the fake lp, keeping what it is sent in $work/printed.
mkdir "$work/bin"
cp "$(dirname "$0")/../support/fake_lp.sh" "$work/bin/lp"
chmod +x "$work/bin/lp"
# F3 adds to a file in a directory that does not exist.
sed 's/^FRIENDS\.LOG/ATTIC\\FRIENDS.LOG/' "$examples/MAILSIFT.DAT" >"$work/MAILSIFT.DAT"
grep -q '^ATTIC' "$work/MAILSIFT.DAT" || { fail "no F3 entry to change in MAILSIFT.DAT"; exit 1; }

esc=$(printf '\033')
colours() { t capture-pane -p -e -t t; }

# Down until the bar is on $1 (a picker row: the base name padded to 8, the extension),
# each Down sent once the one before has moved the bar.
bar_row() { colours | grep "\[41m"; }
bar_to() {
  for _ in $(seq 30); do
    bar=$(bar_row)
    printf '%s\n' "$bar" | grep -q "\[41m $1 " && return 0
    send Down
    wait_until '[ "$(bar_row)" != "$bar" ]' "Down did not move the bar" || return 1
  done
  return 1
}
# L, the bar to $1, Enter, Enter, Enter: a pass over that file.
pick() {
  send l
  wait_for "Select File and Press <ENTER>"
  wait_for "$1"
  bar_to "$1" || { fail "the bar never reached $1"; screen; exit 1; }
  send Enter
  wait_for "<Enter> for SET-UP"
  send Enter
  wait_for "Set Up Menu for:"
  send Enter
}
back_to_menu() {
  send m
  wait_for "Return to File Menu Options? (y/N)"
  send y
  wait_for "(L)ist File Names in:"
}
# True when the pane holds the line $1 wrapped at its blanks: its rows, with their
# trailing blanks dropped, joined by one blank.
shows_wrapped() { screen | tr '\n' ' ' | grep -qF -- "$1"; }
row25_has() { wait_until "row 25 | grep -qF -- '$1'" "row 25 never showed '$1': '$(row 25)'"; }

launch_env="PATH='$work/bin':\$PATH FAKE_LP_JOBS='$work/printed'" start_program "$work" || exit 1
wait_for "(L)ist File Names in:  (default directory)"

# --- SYSOPS.MSG: 240 messages, hits in five ---
pick "SYSOPS   MSG"
wait_for "Msg #24 of 240"
row25_has "║ Pg 1 of 4"
[ "$(row 3)" = "To: Ruth Okafor" ] || fail "row 3: '$(row 3)'"
# The name in colours of its own, the rest of the row in the message's.
colours | sed -n 3p | grep -q "${esc}\[[0-9;]*mRuth Okafor${esc}\[" || fail "the hit is not set apart: $(colours | sed -n 3p | od -c | head -3)"

send PgDn
row25_has "║ Pg 2 of 4"
send PgDn PgDn PgDn
row25_has "║ Pg 4 of 4"
send PgUp
row25_has "║ Pg 3 of 4"

# P and F1: the lines of the message with CR LF, then LF LF LF LF CR LF.
awk '/^Msg #24 of 240/ { on = 1 } on { print } on && /^ \* Origin:/ { exit }' "$examples/SYSOPS.MSG" >"$work/expected"
printf '\n\n\n\n\r\n' >>"$work/expected"
send p
wait_until "cmp -s '$work/expected' '$work/printed'" "lp did not get the message: $(od -c "$work/printed" 2>/dev/null | tail -3)"
row25_has " Waiting..."
send F1
wait_until "cmp -s '$work/expected' '$work/KEEPERS.TXT'" "KEEPERS.TXT does not hold the message"
row25_has " Waiting..."

# F3: the directory is missing; the message stays until Enter.
send F3
wait_for "Unable to find PATH specified - <ENTER> to continue..."
send x
row 25 | grep -qF "Unable to find PATH" || fail "a key but Enter took the error away"
send Enter
row25_has " Waiting..."
[ ! -e "$work/ATTIC" ] && [ -z "$(find "$work" -iname 'FRIENDS.LOG')" ] || fail "F3 wrote something: $(ls "$work")"
cmp -s "$work/expected" "$work/printed" || fail "the printed job changed"

# N: long lines wrapped, so their ends are on screen.
send n
wait_for "Msg #61 of 240"
grep -a "(paragraph [1-4])" "$examples/SYSOPS.MSG" | tr -d '\r' >"$work/long"
[ "$(wc -l <"$work/long")" = 4 ] || fail "SYSOPS.MSG has not four long lines"
while IFS= read -r line; do shows_wrapped "$line" || fail "not wrapped at its blanks: $line"; done <"$work/long"

# R: the message before; N: the long lines again; N: the Ctrl-Z.
send r
wait_for "Msg #24 of 240"
send n
wait_for "Msg #61 of 240"
send n
wait_for "Msg #118 of 240"
ctrl_z=$(printf '\032')
tr -d '\r' <"$examples/SYSOPS.MSG" | grep -a -B 1 "$ctrl_z" >"$work/ctrl-z"
[ "$(wc -l <"$work/ctrl-z")" = 2 ] || fail "SYSOPS.MSG has not one Ctrl-Z"
screen | grep -qxF "$(head -n 1 "$work/ctrl-z") {EOF}" || fail "no {EOF} on the line before the Ctrl-Z"
screen | grep -qxF "$(tail -n 1 "$work/ctrl-z" | tr -d "$ctrl_z")" || fail "the line after the Ctrl-Z is missing"

# The last message: Q asks the exit question, n goes on.
send n
wait_for "Msg #190 of 240"
send n
wait_for "Msg #236 of 240"
row25_has " Last Message"
row 25 | grep -qF "...Check" && fail "a hint after a good pass: '$(row 25)'"
send q
wait_for "Are you SURE you want to exit MAILSIFT? (y/N)"
send n
row25_has " Last Message"

# M and Delete: the file is gone, and so is the file from the menu.
back_to_menu
wait_for "(D)elete File"
send d
wait_for "Are you SURE you want to DELETE SYSOPS.MSG?  (y/N)"
send y
wait_until "! screen | grep -qF '(D)elete File'" "the menu still offers Delete"
screen | grep -qF "File Menu Options (file name):  SYSOPS.MSG" && fail "the deleted file is still in the menu"
[ ! -e "$work/SYSOPS.MSG" ] || fail "SYSOPS.MSG is still on disk"

# --- FILELIST.BBS: one message of ten pages, continued in a second unit ---
pick "FILELIST BBS"
wait_for "=== Message 1: Sysop to All"
row25_has "║ Pg 1 of 10"
send PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn
row25_has "║ Pg 10 of 10"
wait_for "***  Message OVERFLOW...continued in next message unit!"
send n
wait_for "***  Message OVERFLOW...continued from last message unit!"
# Its one message ended at its last-line marker: the key list, not the LAST LINE hint.
row25_has " Last Message║ F#/H/N/R/P/F/B/M/C/D/U/L/S/E ║"
back_to_menu

# --- WELCOME.TXT: a .TXT file with no "Msg #" line ---
pick "WELCOME  TXT"
row25_has " Last Message║...Check FIRST LINE Parameter!"
row 25 | grep -qF "MS = 0 " || fail "messages counted in WELCOME.TXT: '$(row 25)'"
back_to_menu

# --- LINUXBOX.CAP: LF line ends, one message a screen ---
pick "LINUXBOX CAP"
wait_for "From: Tobias Fenwick"
[ "$(row 1)" = "From: Tobias Fenwick   To: Edda Vanterpool" ] || fail "row 1: '$(row 1)'"
[ "$(row 2)" = "Subject: New sysop" ] || fail "row 2: '$(row 2)'"
line=$(grep -A 12 "^From: Tobias Fenwick" "$examples/LINUXBOX.CAP" | grep -F "(typed in one go)")
shows_wrapped "$line" || fail "the long line of the LF file is not wrapped at its blanks"

exit_by_question
tmux_pane_result
