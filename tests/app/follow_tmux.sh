#!/bin/sh
# mailsift --follow on a capture still being written, in an 80x25 tmux pane: the
# first message is shown; at the end of the file row 25 says " Following..."; a
# message appended in two writes (its last line split) is shown whole after N; a
# message without a search word is passed over; the capture cut short is read again
# from its start; a FIFO that takes the name is waited past, keys acting meanwhile;
# H shows help as fast at " Following..." as at " Waiting..."; Esc and Ctrl-C ask the
# exit question, and Y ends the program.
# Usage: follow_tmux.sh PATH-TO-MAILSIFT. Exits 77 (skipped) without tmux or without
# the program.
set -u
program=${1:-}
. "$(dirname "$0")/../tmux_pane.sh"
tmux_pane_setup follow
stop_when_missing=1

printf 'msg\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\nMarla Quince\r\n' >"$work/MAILSIFT.DAT"
capture="$work/LIVE.MSG"
printf 'Msg #1 first\r\nFrom: Marla Quince\r\n * Origin: one\r\n' >"$capture"

# --follow needs the file to follow.
"$program" --follow >"$work/out" 2>"$work/err"
[ $? = 2 ] || fail "--follow without a file did not end with status 2"
grep -qF -- "--follow needs the download file" "$work/err" || fail "no usage error: $(cat "$work/err")"

# Milliseconds from H until the help screen shows, after it Esc and back to row 25's
# text $1; the slowest of three presses.
now_ms() { echo $(($(date +%s%N) / 1000000)); }
slowest_help() {
  slowest=0
  for _ in 1 2 3; do
    sent=$(now_ms)
    send H
    while ! screen | grep -qF "MAILSIFT Hot Keys:"; do
      [ $(($(now_ms) - sent)) -gt $((5000 * scale)) ] && { fail "H at $1 showed no help"; break; }
      sleep 0.005
    done
    took=$(($(now_ms) - sent))
    [ "$took" -gt "$slowest" ] && slowest=$took
    send Escape
    wait_for "$1"
  done
  echo "$slowest"
}

start_program "$work" --follow LIVE.MSG || exit 1
wait_for "<Enter> for SET-UP"
send Enter
wait_for "Set Up Menu for:"
send Enter
wait_for "Msg #1 first"
wait_for " Following..."
following_ms=$(slowest_help " Following...")

printf 'Msg #2 nobody here\r\n * Origin: two\r\nMsg #3 second\r\nFrom: Marla Quince\r\n * Orig' >>"$capture"
pause 0.3
screen | grep -qF "Msg #1 first" || fail "the first message left the screen before N"
row 25 | grep -qF " Waiting..." && fail "a message without its last line is waiting to be shown"
printf 'in: three\r\n' >>"$capture"
wait_for " Waiting..."
# H acts as fast at " Following..." as at " Waiting...": the follow's wait is on
# the terminal and the file together, not on the file with a look at the keys now
# and then.
waiting_ms=$(slowest_help " Waiting...")
echo "help after H: ${following_ms} ms at Following..., ${waiting_ms} ms at Waiting... (slowest of three)"
[ "$following_ms" -le $((waiting_ms + 250 * scale)) ] ||
  fail "H took ${following_ms} ms at Following..., ${waiting_ms} ms at Waiting..."
send n
wait_for "Msg #3 second"
screen | grep -qF " * Origin: three" || fail "the last line of the message is not whole"
screen | grep -qF "Msg #2" && fail "the message without a search word was shown"
wait_for " Following..."

# Cut short and written again: read from its start.
printf 'Msg #4 again\r\nFrom: Marla Quince\r\n * Origin: four\r\n' >"$capture"
wait_for " Waiting..."
send n
wait_for "Msg #4 again"
wait_for " Following..."

# A FIFO under the name is waited past: keys still act, and the file that comes
# after it is read.
rm "$capture"
mkfifo "$capture"
pause 0.5
send Escape
wait_for "Are you SURE you want to exit"
send n
wait_for " Following..."
rm "$capture"
printf 'Msg #5 after the fifo\r\nFrom: Marla Quince\r\n * Origin: five\r\n' >"$capture"
wait_for " Waiting..."
send n
wait_for "Msg #5 after the fifo"
wait_for " Following..."

# Esc asks the exit question, and N goes on following; Ctrl-C asks it too.
send Escape
wait_for "Are you SURE you want to exit"
send n
wait_for " Following..."
send C-c
wait_for "Are you SURE you want to exit"
send y
for _ in $(seq $((50 * scale))); do
  [ -f "$work/status" ] && break
  sleep 0.1
done
[ "$(cat "$work/status" 2>/dev/null)" = 0 ] || fail "the exit question did not end the program with status 0"

[ "$failures" = 0 ] || { cat "$work/.stderr" 2>/dev/null; exit 1; }
echo "passed"
