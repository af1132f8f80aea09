#!/bin/sh
# The picker's keys for long lists, typed for real in an 80x25 tmux pane on a
# directory of 5,000 captures (AA000.MSG to YJ019.MSG: 25 first letters, 10 second
# letters, 20 numbers): PgDn and PgUp move a window, End and Home go to the ends, a
# letter jumps to the next name that begins with it, in either case, and two letters
# typed together to a name that begins with both; a letter no name begins with
# moves nothing. Enter picks the name under the bar.
# Usage: picker_tmux.sh PATH-TO-MAILSIFT. Exits 77 (skipped) without tmux or the program.
set -u
program=${1:-}
. "$(dirname "$0")/../tmux_pane.sh"
tmux_pane_setup picker
stop_when_missing=1  # each step starts where the one before left the bar

data="$work/data"
mkdir "$data"
printf 'MSG\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\nAnn Ward\r\n' >"$data/MAILSIFT.DAT"
awk 'BEGIN { for (i = 0; i < 5000; i++) printf "%c%c%03d.MSG\n", 65 + int(i / 200), 65 + int(i % 200 / 20), i % 20 }' |
  (cd "$data" && xargs touch -d '2024-07-04 13:07')
[ "$(ls "$data" | grep -c '\.MSG$')" = 5000 ] || { fail "the 5,000 captures were not made"; exit 1; }

esc=$(printf '\033')
# The screen row of the bar (the accent background) and the name it holds.
bar() {
  t capture-pane -p -e -t t | grep -n "${esc}\[41m [A-Z]" | sed "s/^\([0-9]*\):.*${esc}\[41m \([A-Z0-9]*\) .*/\1 \2/"
}
# Waits for the bar to stand on row $1 over the name $2 (its base name).
bar_at() {
  wait_until "[ \"\$(bar)\" = '$1 $2' ]" "the bar is not on row $1 at $2" || { echo "it is at: $(bar)"; screen; exit 1; }
}
# The name on a row of the box.
name_on() { row "$1" | sed -n 's/.*║ \([A-Z][A-Z][0-9][0-9][0-9]\)  .*/\1/p'; }
window_is() {
  [ "$(name_on 12)" = "$1" ] && [ "$(name_on 22)" = "$2" ] ||
    fail "the window shows $(name_on 12) to $(name_on 22), not $1 to $2"
}

start_program "$data" || exit 1
wait_for "(L)ist File Names in:  (default directory)"
send l
wait_for "Select File and Press <ENTER>"
wait_for "AA000    MSG 0         7-04-24   1:07p"
bar_at 12 AA000

send PgDn   # line 12, the window moved by 11
bar_at 12 AA011
window_is AA011 AB001
send Down Down PgDn   # line 25: the bar keeps its row
bar_at 14 AB004
window_is AB002 AB012
send End
bar_at 22 YJ019
window_is YJ009 YJ019
send PgUp
bar_at 22 YJ008
window_is YI018 YJ008
send Home
bar_at 12 AA000
window_is AA000 AA010

send k   # out of the window: to its top
bar_at 12 KA000
window_is KA000 KA010
send k   # the same letter again: the next name
bar_at 13 KA001
send Down   # another key ends the run
bar_at 14 KA002
send k d    # together: the names beginning "KD"
bar_at 12 KD000
window_is KD000 KD010
send Down z   # no name begins with Z: the bar stays
bar_at 13 KD001
pause 0.3
bar_at 13 KD001

send Enter
wait_for "File Menu Options (file name):  KD001.MSG"
exit_by_question
tmux_pane_result
