#!/bin/bash
# A reading pass of the built program in an 80x25 tmux pane, with keys sent while the
# reader searches for the next qualifying message.
#
# The file: a first message of three pages holding the one search name, then some
# 24 MB of messages without it, then a last message with it. The first message shows
# at once; the reader then searches the rest while it is on screen. So that the search
# is still going when the keys arrive, on any machine, the fault library slows every
# read of the file (a few milliseconds, a kilobyte at most) until the script lets it
# go: held that way, the search would outlast the test's time limit. So the keys are
# sure to come during the search:
#   PgDn  pages the first message ("Pg 2 of 3")
#   N     makes " Searching..." blink on row 25, and the last message shows once it
#         is ready, with no further key
# Measured, each from the moment tmux was handed the key, and reported: a key counts
# as answered "within a frame or two" when it shows in at most LIMIT_MS (default 100:
# the front end draws at most every 20 ms while busy, and a capture of the pane costs
# some milliseconds itself), times MAILSIFT_TMUX_SCALE.
#
# Usage: pass_tmux.sh PATH-TO-MAILSIFT FAULT-LIBRARY
# Exits 77 (skipped) without tmux, the program or the fault library.
set -u
program=${1:-}
library=${2:-}
. "$(dirname "$0")/../tmux_pane.sh"
[ -f "$library" ] || { echo "no fault library at '$library': skipped"; exit 77; }
limit_ms=$((${LIMIT_MS:-100} * scale))
tmux_pane_setup pass
stop_when_missing=1
# The pane starts in the scratch directory: the paths must not be relative.
library=$(cd "$(dirname "$library")" && pwd)/$(basename "$library")

# --- The download file and the configuration ---
name="Zebulon Quackenbush"
printf 'MSG\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\n%s\r\n' "$name" >"$work/MAILSIFT.DAT"
{
  printf 'Msg #0 FIRST\r\nFrom: %s\r\nTo: All\r\nSubj: three pages\r\n\r\n' "$name"
  for i in $(seq 1 64); do printf 'first message, body line %d\r\n' "$i"; done
  printf ' * Origin: Test (1:1/1)\r\n\r\n'
} >"$work/BIG.MSG"
awk 'BEGIN {
  for (m = 1; m <= 2500; m++) {
    printf "Msg #%d of 999999  Date: 06-01-89 17:42\r\nFrom: Ottis Crane\r\nTo: Casey Lindqvist\r\nSubj: Modem troubles\r\n\r\n", m
    for (l = 1; l <= 6; l++) printf "The sysop says the file area will be down on Saturday night, line %d.\r\n", l
    printf "\r\n--- QuickPost 1.2\r\n * Origin: Lakeside Board (1:234/%d)\r\n\r\n", m % 900
  }
}' >"$work/block"
block=$(stat -c %s "$work/block")
for _ in $(seq 1 $(((24000000 + block - 1) / block))); do cat "$work/block"; done >>"$work/BIG.MSG"
rm -f "$work/block"
printf 'Msg #999999 LAST\r\nFrom: %s\r\nTo: All\r\n\r\nthe last one\r\n * Origin: Test (1:1/1)\r\n' "$name" >>"$work/BIG.MSG"
size=$(stat -c %s "$work/BIG.MSG")
echo "download file: $((size / 1000000)) MB"

# A kilobyte every 10 ms (times the scale) at most: 24 MB take over 240 s (times the
# scale), longer than the test may run. The file $work/go lets the reads go.
slow_ms=$((10 * scale))
launch_env="LD_PRELOAD='$library' FAULT_CALL=read FAULT_PATH=BIG.MSG FAULT_SLOW_MS=$slow_ms"
launch_env="$launch_env FAULT_SLOW_BYTES=1024 FAULT_SLOW_UNTIL='$work/go'"
launch_env="$launch_env ASAN_OPTIONS='${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0'"

# --- The pane ---
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Milliseconds from `start` until `test_cmd` succeeds, looking at the pane every few
# milliseconds (a tighter loop would take the CPU from the program it measures);
# -1 after `timeout` ms (default 5000 times the scale).
latency_until() {
  local start=$1 test_cmd=$2 timeout=${3:-$((5000 * scale))}
  while :; do
    if eval "$test_cmd"; then
      echo $(($(now_ms) - start))
      return
    fi
    [ $(($(now_ms) - start)) -gt "$timeout" ] && { echo -1; return; }
    sleep 0.005
  done
}
# What the reader is doing: "searching", or "waiting" with the next message ready.
reader_state() {
  case "$(row 25)" in
    " Searching..."*) echo searching ;;
    " Waiting..."*) echo waiting ;;
    *) echo "other: '$(row 25)'" ;;
  esac
}

# Row 25 starts with " Searching..." drawn blinking (SGR 5 among the codes before it).
row25_blinks_searching() {
  t capture-pane -e -p -t t | sed -n '25p' |
    grep -qE $'^(\e\\[[0-9;]*m)*\e\\[([0-9]+;)*5(;[0-9]+)*m(\e\\[[0-9;]*m)* Searching'
}

start_program "$work" || exit 1

# The road to the pass: L, pick the one file, Enter for the set-up menu, Enter.
wait_for "M A I L S I F T"
send l
wait_for "BIG      MSG"
send Enter
wait_for "<Enter> for SET-UP"
send Enter
wait_for "Set Up Menu for:  BIG.MSG"
send Enter
wait_for "Msg #0 FIRST"
[ "$(reader_state)" = searching ] || fail "row 25 with the first message: $(reader_state)"

# PgDn during the search pages the first message.
sent=$(now_ms)
send PgDn
pgdn_ms=$(latency_until "$sent" 'row 25 | grep -qF "Pg 2 of 3"')
[ "$(reader_state)" = searching ] || fail "row 25 after PgDn: $(reader_state)"

# N during the search: the action message blinks, the message stays until the next
# is ready.
page2=$(row 1)
sent=$(now_ms)
send n
n_ms=$(latency_until "$sent" row25_blinks_searching)
[ "$(row 1)" = "$page2" ] || fail "N took the first message away during the search: '$(row 1)'"

# The reads let go: the last message comes with no further key.
touch "$work/go"
sent=$(now_ms)
last_ms=$(latency_until "$sent" 'row 1 | grep -qF "Msg #999999 LAST"' $((60000 * scale)))

echo "PgDn answered in ${pgdn_ms} ms, N in ${n_ms} ms (both during the search)"
echo "the rest of the search, let go: ${last_ms} ms"
[ "$pgdn_ms" -ge 0 ] && [ "$pgdn_ms" -le "$limit_ms" ] || fail "PgDn took ${pgdn_ms} ms (limit ${limit_ms})"
[ "$n_ms" -ge 0 ] && [ "$n_ms" -le "$limit_ms" ] || fail "N took ${n_ms} ms to make Searching... blink (limit ${limit_ms})"
[ "$last_ms" -ge 0 ] || fail "the last message never came"
row 25 | grep -qF " Last Message" || fail "row 25 at the end: '$(row 25)'"

# Esc, y: the program ends.
send Escape
wait_for "Are you SURE you want to exit MAILSIFT? (y/N)"
send y
s=$(status)
[ "$s" = 0 ] || fail "exit status '$s'"

tmux_pane_result
