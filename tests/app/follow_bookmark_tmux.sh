#!/bin/sh
# B while mailsift --follow waits on a capture with no message begun in it (just
# created, or cut short to nothing): a beep, no question, no bookmark file, and the
# capture keeps its name. Once a message has begun, B bookmarks as ever.
# Usage: follow_bookmark_tmux.sh PATH-TO-MAILSIFT. Exits 77 (skipped) without tmux or
# without the program.
set -u
program=${1:-}
. "$(dirname "$0")/../tmux_pane.sh"
tmux_pane_setup follow-bookmark
stop_when_missing=1

printf 'msg\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\nMarla Quince\r\n' >"$work/MAILSIFT.DAT"
capture="$work/LIVE.MSG"
: >"$capture"

# B, y: nothing asked, nothing written or renamed.
refused() {
  send B
  pause 0.5
  screen | grep -qF "Insert BookMark" && fail "$1: B asked to insert a bookmark"
  send y
  pause 0.5
  [ -f "$capture" ] || fail "$1: the capture was renamed"
  [ -e "$work/LIVE!.MSG" ] && fail "$1: the capture got the bookmark mark"
  [ -e "$work/LIVE\$.MSG" ] && fail "$1: a bookmark file was written"
}

start_program "$work" --follow LIVE.MSG || exit 1
wait_for "<Enter> for SET-UP"
send Enter
wait_for "Set Up Menu for:"
send Enter
wait_for " Following..."
refused "an empty capture"

printf 'Msg #1 first\r\nFrom: Marla Quince\r\n * Origin: one\r\n' >>"$capture"
wait_for "Msg #1 first"
wait_for " Following..."
: >"$capture"  # cut short to nothing: read again from its start once it holds a line
pause 0.5
refused "a capture cut short to nothing"

printf 'Msg #2 second\r\nFrom: Marla Quince\r\n * Origin: two\r\n' >>"$capture"
wait_for " Waiting..."
send B
wait_for "Insert BookMark and Quit? (y/N)"
send y
wait_for "File Menu Options"
[ -f "$work/LIVE!.MSG" ] || fail "B once a message had begun left no marked capture"
[ -f "$work/LIVE\$.MSG" ] || fail "B once a message had begun left no bookmark file"
exit_by_question
tmux_pane_result
