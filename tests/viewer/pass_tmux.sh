#!/bin/bash
# A reading pass of the built program in an 80x25 tmux pane over a generated capture
# of at least 100 MB, with keys sent while the reader searches it.
#
# The file: a first message of three pages holding the one search name, then at
# least 100 MB of messages without it, then a last message with it. The first
# message shows at once; the reader then searches the rest while it is on screen.
# Measured, each from the moment tmux was handed the key:
#   PgDn  until the pane shows "Pg 2 of 3"
#   N     until " Searching..." blinks on row 25 (the key was taken during the
#         search), or until the last message shows (the search had already ended)
#   the search: from the first message to the last one appearing with no further key
# Whether the search is still going when a key arrives depends on the machine, so
# both outcomes count as right; which one it was is reported beside the times. A
# key counts as answered "within a frame or two" when it shows in at most LIMIT_MS
# (default 100: the front end draws at most every 20 ms while busy, and a capture
# of the pane costs some milliseconds itself), times MAILSIFT_TMUX_SCALE.
#
# Usage: pass_tmux.sh PATH-TO-MAILSIFT [CAPTURE_GEN] [MEGABYTES]
#   CAPTURE_GEN: bench/capture_gen from a build with -DMAILSIFT_BENCH=ON, for
#   realistic filler (long lines, tabs, names glued to words); without it the filler
#   is a block of plain messages made here and repeated.
# Exits 77 (skipped) without tmux or without the program.
set -u
program=${1:-}
capture_gen=${2:-}
megabytes=${3:-110}
. "$(dirname "$0")/../tmux_pane.sh"
limit_ms=$((${LIMIT_MS:-100} * scale))
tmux_pane_setup pass
stop_when_missing=1
# The pane starts in the scratch directory: the paths must not be relative.
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
[ -n "$capture_gen" ] && capture_gen=$(cd "$(dirname "$capture_gen")" && pwd)/$(basename "$capture_gen")

# --- The download file and the configuration ---
name="Zebulon Quackenbush"
printf 'MSG\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\n%s\r\n' "$name" >"$work/MAILSIFT.DAT"
{
  printf 'Msg #0 FIRST\r\nFrom: %s\r\nTo: All\r\nSubj: three pages\r\n\r\n' "$name"
  for i in $(seq 1 64); do printf 'first message, body line %d\r\n' "$i"; done
  printf ' * Origin: Test (1:1/1)\r\n\r\n'
} >"$work/BIG.MSG"
if [ -n "$capture_gen" ] && [ -x "$capture_gen" ]; then
  "$capture_gen" capture "$work/filler" $((megabytes * 1000000)) 1989 || { fail "capture_gen failed"; exit 1; }
  cat "$work/filler" >>"$work/BIG.MSG"
  rm -f "$work/filler"
else
  awk 'BEGIN {
    for (m = 1; m <= 2500; m++) {
      printf "Msg #%d of 999999  Date: 06-01-89 17:42\r\nFrom: Ottis Crane\r\nTo: Casey Lindqvist\r\nSubj: Modem troubles\r\n\r\n", m
      for (l = 1; l <= 6; l++) printf "The sysop says the file area will be down on Saturday night, line %d.\r\n", l
      printf "\r\n--- QuickPost 1.2\r\n * Origin: Lakeside Board (1:234/%d)\r\n\r\n", m % 900
    }
  }' >"$work/block"
  block=$(stat -c %s "$work/block")
  for _ in $(seq 1 $(((megabytes * 1000000 + block - 1) / block))); do cat "$work/block"; done >>"$work/BIG.MSG"
  rm -f "$work/block"
fi
printf 'Msg #999999 LAST\r\nFrom: %s\r\nTo: All\r\n\r\nthe last one\r\n * Origin: Test (1:1/1)\r\n' "$name" >>"$work/BIG.MSG"
size=$(stat -c %s "$work/BIG.MSG")
echo "download file: $((size / 1000000)) MB"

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
shown_ms=$(now_ms)
case "$(reader_state)" in searching | waiting) ;; *) fail "row 25 with the first message: $(reader_state)" ;; esac

# PgDn, during the search or after it: either way it pages the first message.
at_pgdn=$(reader_state)
sent=$(now_ms)
send PgDn
pgdn_ms=$(latency_until "$sent" 'row 25 | grep -qF "Pg 2 of 3"')

# N: during the search it makes the action message blink and the last message comes
# the moment it is ready, with no further key; once the search has ended it shows
# the last message at once.
at_n=$(reader_state)
sent=$(now_ms)
send n
n_ms=$(latency_until "$sent" 'row25_blinks_searching || row 1 | grep -qF "Msg #999999 LAST"')
if row 1 | grep -qF "Msg #999999 LAST"; then n_showed="the last message"; else n_showed="Searching... blinking"; fi
last_ms=$(latency_until "$shown_ms" 'row 1 | grep -qF "Msg #999999 LAST"' $((300000 * scale)))

echo "PgDn answered in ${pgdn_ms} ms (the reader was $at_pgdn)"
echo "N answered in ${n_ms} ms with $n_showed (the reader was $at_n)"
echo "search of the file after the first message: ${last_ms} ms"
case "$at_pgdn" in searching | waiting) ;; *) fail "row 25 before PgDn: $at_pgdn" ;; esac
case "$at_n" in searching | waiting) ;; *) fail "row 25 before N: $at_n" ;; esac
[ "$pgdn_ms" -ge 0 ] && [ "$pgdn_ms" -le "$limit_ms" ] || fail "PgDn took ${pgdn_ms} ms (limit ${limit_ms})"
[ "$n_ms" -ge 0 ] && [ "$n_ms" -le "$limit_ms" ] || fail "N took ${n_ms} ms (limit ${limit_ms})"
# A search that had ended leaves nothing to acknowledge: N must show the message.
[ "$at_n" = waiting ] && [ "$n_showed" != "the last message" ] &&
  fail "N made Searching... blink after the search had ended"
[ "$last_ms" -ge 0 ] || fail "the last message never came"
row 25 | grep -qF " Last Message" || fail "row 25 at the end: '$(row 25)'"

# Esc, y: the program ends.
send Escape
wait_for "Are you SURE you want to exit MAILSIFT? (y/N)"
send y
s=$(status)
[ "$s" = 0 ] || fail "exit status '$s'"

tmux_pane_result
