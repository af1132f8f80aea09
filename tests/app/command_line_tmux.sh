#!/bin/sh
# The built program started on a file in an 80x25 tmux pane: a UTF-8 capture with a
# long mixed-case name in a subdirectory, its format listed in lower case. The file
# starts chosen; Enter, Enter reads it; the first message has its hit on a name with a
# non-ASCII letter; B leaves a bookmark on the whole name; the next pass takes it up
# and gives the file its name back, every character. Then a start on a directory: P
# shows the cursor while the path is typed.
# Usage: command_line_tmux.sh PATH-TO-MAILSIFT. Exits 77 (skipped) without tmux or
# without the program.
set -u
program=${1:-}
. "$(dirname "$0")/../tmux_pane.sh"
tmux_pane_setup cmdline
stop_when_missing=1

name='Fido-Echo-Capture'
printf 'msg\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\nJ\303\274rgen M\303\274ller\r\n' >"$work/MAILSIFT.DAT"
mkdir "$work/caps"
for i in 1 2 3 4; do
  printf 'Msg #%d of 4\r\nFrom: J\303\274rgen M\303\274ller\r\nTo: All\r\n\r\nline of message %d\r\n * Origin: Test\r\n' "$i" "$i"
done >"$work/caps/$name.Msg"
cp "$work/caps/$name.Msg" "$work/original"

# A usage error and --help never touch the screen.
"$program" --frobnicate >"$work/out" 2>"$work/err"
[ $? = 2 ] || fail "an unknown option did not end with status 2"
grep -qF "unknown option --frobnicate" "$work/err" || fail "no usage error on stderr: $(cat "$work/err")"
[ -s "$work/out" ] && fail "a usage error wrote to stdout"
"$program" -h >"$work/out" 2>&1 || fail "-h did not end with status 0"
grep -qF -- "-c, --config FILE" "$work/out" || fail "-h does not print the usage"

cursor() { t display -p -t t '#{cursor_flag}'; }

start_program "$work" "caps/$name.Msg" || exit 1
wait_for "File Menu Options (file name):  $name.Msg"
wait_for "<Enter> for SET-UP"
send Enter
wait_for "Set Up Menu for:  caps/$name.Msg"
screen | grep -qF "No(E)cho Mode:  OFF" || fail "NoEcho was not toggled as by a pick"
screen | grep -qF "Find (B)ookmark" && fail "Find Bookmark offered on an unmarked file"
send Enter
wait_for "Msg #1 of 4"
screen | grep -qF "Jürgen Müller" || fail "the name is not in the first message, one cell a letter"
row 25 | grep -qF "NF = " || fail "no information line: '$(row 25)'"

send b
wait_for "Insert BookMark and Quit? (y/N)"
send y
wait_for "File Menu Options (file name):  $name!.Msg"
[ -f "$work/caps/$name!.Msg" ] || fail "no $name!.Msg on disk: $(ls "$work/caps")"
[ -f "$work/caps/$name\$.Msg" ] || fail "no bookmark file $name\$.Msg: $(ls "$work/caps")"

send Enter
wait_for "Set Up Menu for:  caps/$name!.Msg"
screen | grep -qF "Find (B)ookmark:  YES" || fail "Find Bookmark is not YES on the marked file"
send Enter
wait_for "Msg #"
screen | grep -qF "Msg #1 of 4" && fail "the pass did not resume past the first message"
[ -f "$work/caps/$name.Msg" ] || fail "the name did not come back whole: $(ls "$work/caps")"
[ ! -e "$work/caps/$name\$.Msg" ] || fail "the bookmark file is still there"
cmp -s "$work/original" "$work/caps/$name.Msg" || fail "the file's bytes changed"

exit_by_question

# A directory: the file menu on it; the cursor shows while a path is typed (under tmux
# too, where the very visible cursor alone stays hidden) and hides again after.
start_program "$work" caps || exit 1
wait_for "(L)ist File Names in:  caps/"
[ "$(cursor)" = 0 ] || fail "the cursor shows in the menu"
send p
wait_until '[ "$(cursor)" = 1 ]' "no cursor while the path is typed"
send caps Enter
wait_for "(L)ist File Names in:  caps/"
wait_until '[ "$(cursor)" = 0 ]' "the cursor stays after the path"
send l
wait_for "$name.Msg"
row 25 | grep -qF "$name.Msg" || fail "the long name is not on row 25: '$(row 25)'"
send Escape
exit_by_question

tmux_pane_result
