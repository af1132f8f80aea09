#!/bin/sh
# Two faults in the built program in an 80x25 tmux pane, on copies of the example
# files. A directory where the bookmark file of DEC14.MSG should go: B, y shows
# "Illegal FILENAME" on row 25, keys but Enter leave it there, Enter brings back the
# information line and the pass reads on; the files are as they were. Under a file
# size limit (ulimit -f) that an add would pass, F1 shows the full disk and the
# add-to file and the terminal's modes are as they were. Then, with the
# fault library preloaded, reading DEC14.MSG fails with EIO: the I/O message, and
# after Enter the file menu with the file as it was.
# Usage: faults_tmux.sh PATH-TO-MAILSIFT EXAMPLES-DIR FAULT-LIBRARY. Exits 77
# (skipped) without tmux or the program.
set -u
program=${1:-}
examples=${2:-}
library=${3:-}
[ -f "$examples/MAILSIFT.DAT" ] || { echo "no examples at '$examples': skipped"; exit 77; }
. "$(dirname "$0")/../tmux_pane.sh"
tmux_pane_setup faults
stop_when_missing=1
for f in "$examples"/*; do [ ! -f "$f" ] || cp "$f" "$work/"; done
mkdir "$work/DEC14\$.MSG"

# Start, L, the first file, the set-up menu, the pass.
read_dec14() {
  start_program "$work" || exit 1
  pass_over_dec14
}
pass_over_dec14() {
  wait_for "(L)ist File Names in:  (default directory)"
  send l
  wait_for "DEC14    MSG"
  send Enter
  wait_for "File Menu Options (file name):  DEC14.MSG"
  send Enter
  wait_for "Set Up Menu for:  DEC14.MSG"
  send Enter
}

read_dec14
wait_for "MS ="
send b
wait_for "Insert BookMark and Quit? (y/N)"
send y
wait_for "  Illegal FILENAME (too many or improper characters) - <ENTER> to continue..."
send x Escape
pause 0.3
row 25 | grep -qF "Illegal FILENAME" || fail "a key but Enter took the message away: '$(row 25)'"
send Enter
wait_for "MS ="
send m
wait_for "Return to File Menu Options? (y/N)"
send y
wait_for "File Menu Options (file name):  DEC14.MSG"
cmp -s "$examples/DEC14.MSG" "$work/DEC14.MSG" || fail "DEC14.MSG changed"
[ -d "$work/DEC14\$.MSG" ] || fail "the directory in the way is gone"
[ -z "$(ls -A "$work/DEC14\$.MSG")" ] || fail "something was written into the directory"
[ ! -e "$work/DEC14!.MSG" ] || fail "DEC14.MSG was marked"
send Escape
wait_for "Are you SURE you want to exit MAILSIFT? (y/N)"
send y
s=$(status)
[ "$s" = 0 ] || fail "exit status $s, expected 0"

# A file size limit the add-to file would pass: F1 shows the full disk, the file is
# as it was, and the program goes on; the terminal is as before it.
rmdir "$work/DEC14\$.MSG"
awk 'BEGIN { for (i = 0; i < 4000; ++i) printf "k" }' >"$work/KEEPERS.TXT"
cp "$work/KEEPERS.TXT" "$work/keepers.before"
# sh counts the limit in blocks of 512 bytes: 8 are 4096 bytes, 96 more than the file.
cat >"$work/limited.sh" <<EOF
cd '$work' || exit 1
stty -a >'$work/stty.before'
ulimit -f 8
'$program' 2>'$work/.stderr'
echo \$? >'$work/status'
stty -a >'$work/stty.after'
EOF
rm -f "$work/status"
new_session "sh '$work/limited.sh'" || fail "tmux did not start"
pass_over_dec14
wait_for "MS ="
send F1
wait_for "DISK in specified drive is FULL - <ENTER> to continue..."
cmp -s "$work/KEEPERS.TXT" "$work/keepers.before" || fail "the add-to file changed: $(wc -c <"$work/KEEPERS.TXT") bytes"
send Enter
wait_for "MS ="
send Escape
wait_for "Are you SURE you want to exit MAILSIFT? (y/N)"
send y
s=$(status)
[ "$s" = 0 ] || fail "exit status $s under the file size limit, expected 0"
wait_until "[ -s '$work/stty.after' ]" "no stty after the program"
cmp -s "$work/stty.before" "$work/stty.after" || fail "the terminal's modes changed: $(diff "$work/stty.before" "$work/stty.after")"
rm "$work/keepers.before" "$work/KEEPERS.TXT" "$work/limited.sh" "$work"/stty.*

if [ -f "$library" ]; then
  # The tmux server started next, and so the program, has the fault in its environment.
  export LD_PRELOAD="$library" FAULT_CALL=read FAULT_ERRNO=5 FAULT_PATH=DEC14.MSG
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
  read_dec14
  wait_for "I/O Error...check for unformatted DISK! - <ENTER> to continue..."
  send Enter
  wait_for "File Menu Options (file name):  DEC14.MSG"
  unset LD_PRELOAD FAULT_CALL
  cmp -s "$examples/DEC14.MSG" "$work/DEC14.MSG" || fail "DEC14.MSG changed"
  [ "$(ls "$work" | sort | tr '\n' ' ')" = "$(ls -p "$examples" | grep -v / | sort | tr '\n' ' ')tmux.conf tmux.socket " ] ||
    fail "files on disk: $(ls "$work")"
  send Escape
  wait_for "Are you SURE you want to exit MAILSIFT? (y/N)"
  send y
  s=$(status)
  [ "$s" = 0 ] || fail "exit status $s, expected 0"
else
  echo "no fault library at '$library': the injected read skipped"
fi

tmux_pane_result
