#!/bin/sh
# Runs the built program in an 80x25 tmux pane in an empty directory: the box for a
# missing configuration, then the line for a badly formed one; only Esc ends each, and
# a line on stderr then says where. A terminal it cannot drive, or output that is no
# terminal, is refused before anything is drawn.
# Usage: startup_tmux_test.sh PATH-TO-MAILSIFT. Exits 77 (skipped) without tmux or
# without the program.
set -u
program=${1:-}
. "$(dirname "$0")/../tmux_pane.sh"
tmux_pane_setup startup

still_running() {
  pause 0.3
  [ ! -e "$work/status" ] || fail "ended on a key other than Esc"
}

expected_box=$(cat <<'BOX'







                ╔═════════════════════════════════════════════╗
                ║                                             ║
                ║     CAN'T FIND ANY MAIL????.DAT FILES!      ║
                ║        They must be located in the          ║
                ║        default Drive and Directory!         ║
                ║                                             ║
                ║          Press Esc key to exit...           ║
                ╚═════════════════════════════════════════════╝
BOX
)

# The program's stderr is the one line $1.
stderr_is() {
  [ "$(cat "$work/.stderr")" = "$1" ] || fail "stderr: '$(cat "$work/.stderr")', expected '$1'"
}

mkdir "$work/empty"
start_program "$work/empty"
if wait_for "Press Esc key to exit..."; then
  actual=$(screen | head -n 15)
  [ "$actual" = "$expected_box" ] || { fail "the box differs"; printf '%s\n' "$actual"; }
  send x Enter Space
  still_running
  send Escape
  s=$(status)
  [ "$s" = 1 ] || fail "missing configuration: exit status $s, expected 1"
  stderr_is "mailsift: no MAILSIFT.DAT or MAILDRAW.DAT in $(cd "$work/empty" && pwd -P) (the directory it was started in); an example configuration is examples/MAILSIFT.DAT in the MAILSIFT sources"
fi

mkdir "$work/malformed"
printf 'MSG TXT\r\nMsg #\r\n' >"$work/malformed/MAILSIFT.DAT"
start_program "$work/malformed"
if wait_for "Bad format in DAT file"; then
  actual=$(screen | head -n 1)
  [ "$actual" = "Bad format in DAT file, can't continue (press ESC to exit)." ] ||
    fail "the bad-format line differs: '$actual'"
  [ -z "$(screen | tail -n +2 | tr -d '\n ')" ] || fail "more than the bad-format line on screen"
  send q Enter
  still_running
  send Escape
  s=$(status)
  [ "$s" = 1 ] || fail "bad format: exit status $s, expected 1"
  stderr_is "mailsift: $(cd "$work/malformed" && pwd -P)/MAILSIFT.DAT: bad format: the file ends after line 2, in the message formats"
fi

# A directory whose name would set the terminal's title (ESC ] 0 ; ... BEL): the note
# shows its control bytes as "?".
titled="$work/t$(printf '\033]0;OWNED\007')x"
mkdir "$titled"
cp "$work/malformed/MAILSIFT.DAT" "$titled/"
start_program "$titled"
if wait_for "Bad format in DAT file"; then
  send Escape
  s=$(status)
  [ "$s" = 1 ] || fail "bad format in the titled directory: exit status $s, expected 1"
  stderr_is "mailsift: $(cd "$work" && pwd -P)/t?]0;OWNED?x/MAILSIFT.DAT: bad format: the file ends after line 2, in the message formats"
fi
# ... and the notes before the screen: a configuration or a bookmark file so named.
"$program" -c "$titled/none" 2>"$work/.stderr" </dev/null
s=$?
[ "$s" = 2 ] || fail "-c missing: exit status $s, expected 2"
stderr_is "mailsift: cannot find the configuration $work/t?]0;OWNED?x/none"
: >"$titled/A\$.MSG"
"$program" "$titled/A\$.MSG" 2>"$work/.stderr" </dev/null
stderr_is "mailsift: $work/t?]0;OWNED?x/A\$.MSG is a bookmark file, not a download file"
# A path on the command line, or a configuration, that is there but no regular file
# is named as what it is, not as missing.
mkfifo "$work/L.MSG" "$work/PIPE.DAT"
ln -s LOOP.MSG "$work/LOOP.MSG"
for case in "L.MSG|is a FIFO, not a regular file" "LOOP.MSG|too many levels of symbolic links"; do
  name=${case%%|*}
  "$program" "$work/$name" 2>"$work/.stderr" </dev/null
  s=$?
  [ "$s" = 2 ] || fail "$name: exit status $s, expected 2"
  head -n 1 "$work/.stderr" >"$work/.first"
  [ "$(cat "$work/.first")" = "mailsift: cannot read $work/$name: ${case#*|}" ] ||
    fail "$name: stderr '$(cat "$work/.first")'"
done
"$program" -c "$work/PIPE.DAT" 2>"$work/.stderr" </dev/null
s=$?
[ "$s" = 2 ] || fail "-c FIFO: exit status $s, expected 2"
stderr_is "mailsift: cannot read the configuration $work/PIPE.DAT: is a FIFO, not a regular file"
"$program" -c "$work/LOOP.MSG" 2>"$work/.stderr" </dev/null
stderr_is "mailsift: cannot read the configuration $work/LOOP.MSG: too many levels of symbolic links"
"$program" /dev/null 2>"$work/.stderr" </dev/null
head -n 1 "$work/.stderr" >"$work/.first"
[ "$(cat "$work/.first")" = "mailsift: cannot read /dev/null: is a character device, not a regular file" ] ||
  fail "/dev/null: stderr '$(cat "$work/.first")'"

# TERM=dumb: refused with nothing drawn, even with a configuration there.
launch_env="TERM=dumb" start_program "$work/malformed"
s=$(status)
[ "$s" = 1 ] || fail "TERM=dumb: exit status $s, expected 1"
stderr_is "mailsift: the terminal TERM=dumb cannot move its cursor; a full-screen one such as xterm, linux or tmux is needed"

# Output into a file: refused, and the file stays empty.
(cd "$work/malformed" && "$program" >"$work/out.txt" 2>"$work/.stderr" </dev/null)
s=$?
[ "$s" = 1 ] || fail "redirected output: exit status $s, expected 1"
[ ! -s "$work/out.txt" ] || fail "bytes written into the redirected output"
grep -qF "mailsift: standard output is not a terminal" "$work/.stderr" || fail "redirected output: stderr '$(cat "$work/.stderr")'"

tmux_pane_result
