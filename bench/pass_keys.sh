#!/bin/bash
# The interactive program in an 80x25 tmux pane: the reading pass beside
# mailsift-scan --count on the same file, and how soon a key's change shows while
# the reader searches and while it is idle. See bench/README.md.
#   bench/pass_keys.sh [BUILD_DIR]
#     BUILD_DIR  default build-bench (configured Release with MAILSIFT_BENCH)
#   PRESSES=n (default 100) presses of PgDn and PgUp each, busy and idle; GB=n (default
#   1) the size of the filler; RUNS=n (default 3) timed passes.
# Prints "name value" lines at the end for bench/all.sh; the files live in a scratch
# directory under TMPDIR (or /tmp), removed at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-bench}")
presses=${PRESSES:-100}
gigabytes=${GB:-1}
runs=${RUNS:-3}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAILSIFT_BENCH=ON -DMAILSIFT_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target capture_gen mailsift mailsift-scan >/dev/null
program=$build/src/mailsift
scan=$build/src/mailsift-scan
gen=$build/bench/capture_gen
. "$root/tests/tmux_pane.sh"
tmux_pane_setup bench
# The clean-up again, so that errexit cannot stop it at a server that has gone.
trap 'tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
set +u

# --- The files: one search name, found only in the messages made here ---
name="Zebulon Quackenbush"
cd "$work"
printf 'MSG\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\n%s\r\n' "$name" >MAILSIFT.DAT
{
  printf 'Msg #0 FIRST\r\nFrom: %s\r\nTo: All\r\nSubj: five pages\r\n\r\n' "$name"
  for i in $(seq 1 105); do printf 'first message, body line %d\r\n' "$i"; done
  printf ' * Origin: Test (1:1/1)\r\n\r\n'
} >first
printf 'Msg #999999 LAST\r\nFrom: %s\r\nTo: All\r\n\r\nthe last one\r\n * Origin: Test (1:1/1)\r\n' "$name" >last
echo "generating a filler of $gigabytes GB ..." >&2
"$gen" capture filler $((gigabytes * 1073741824)) 1989
# One directory a file, so that the picker opens on it.
mkdir pass busy idle
cat filler last >pass/PASS.MSG                 # only the last message qualifies
cat first filler filler filler last >busy/BUSY.MSG  # long enough to press keys while it is read
cat first last >idle/IDLE.MSG
rm -f filler
for d in pass busy idle; do cp MAILSIFT.DAT $d/; done
cat pass/PASS.MSG busy/BUSY.MSG >/dev/null  # into the page cache

now_ms() { echo $(($(date +%s%N) / 1000000)); }
row25() { t capture-pane -p -t t -S 24 -E 24; }
row1() { t capture-pane -p -t t -S 0 -E 0; }
# Milliseconds from $1 until row $2 of the pane holds $3; -1 after $4 ms.
until_shown() {
  local start=$1 at=$2 text=$3 limit=$4 line
  while :; do
    if [ "$at" = 1 ]; then line=$(row1); else line=$(row25); fi
    [[ "$line" == *"$text"* ]] && { echo $(($(now_ms) - start)); return; }
    [ $(($(now_ms) - start)) -gt "$limit" ] && { echo -1; return; }
  done
}
# Median and 95th percentile of the numbers on stdin.
percentiles() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) { print "n/a n/a 0"; exit }
  m = v[int((NR + 1) / 2)]; p = v[int(NR * 0.95 + 0.999)]; print m, p, NR }'; }

# The road to the set-up menu of the one file in directory $1, listed as $2.
open_setup() {
  start_program "$work/$1" || exit 1
  wait_for "M A I L S I F T"
  send l
  wait_for "$2"
  send Enter
  wait_for "<Enter> for SET-UP"
  send Enter
  wait_for "Set Up Menu for:"
}
quit_program() {
  send Escape
  wait_for "Are you SURE you want to exit MAILSIFT? (y/N)" || true
  send y
  status >/dev/null
}

# --- The pass: Enter in the set-up menu until the last message is on screen ---
pass_times=()
for _ in $(seq 1 "$runs"); do
  open_setup pass "PASS     MSG"
  sent=$(now_ms)
  send Enter
  pass_times+=("$(until_shown "$sent" 1 "Msg #999999 LAST" 600000)")
  quit_program
done
scan_times=()
for _ in $(seq 1 "$runs"); do
  t0=$(date +%s%N)
  "$scan" -j 1 -c MAILSIFT.DAT --count pass/PASS.MSG >/dev/null  # one job, as the pass reads
  t1=$(date +%s%N)
  scan_times+=($(((t1 - t0) / 1000000)))
done
pass_best=$(printf '%s\n' "${pass_times[@]}" | sort -n | head -1)
scan_best=$(printf '%s\n' "${scan_times[@]}" | sort -n | head -1)

# --- Keys: PgDn and PgUp in turn on the five pages of the first message ---
# $1: the directory, $2 the file as listed; $3: "busy" to keep only the presses answered while row 25 still says
# the reader is searching. Prints one latency a line.
press_keys() {
  open_setup "$1" "$2"
  send Enter
  wait_for "Msg #0 FIRST" >/dev/null
  local page=1 key want ms line
  for _ in $(seq 1 "$presses"); do
    if [ "$page" = 1 ]; then key=PgDn want="Pg 2 of"; page=2; else key=PgUp want="Pg 1 of"; page=1; fi
    sent=$(now_ms)
    send "$key"
    ms=$(until_shown "$sent" 25 "$want" 2000)
    line=$(row25)
    if [ "$3" = busy ] && [[ "$line" != " Searching"* ]]; then break; fi
    echo "$ms"
    sleep 0.0$((RANDOM % 3 + 1))
  done
  quit_program
}
read -r busy_median busy_p95 busy_n < <(press_keys busy "BUSY     MSG" busy | percentiles)
read -r idle_median idle_p95 idle_n < <(press_keys idle "IDLE     MSG" idle | percentiles)

size=$(stat -c %s pass/PASS.MSG)
echo "file $((size / 1000000)) MB; interactive pass and mailsift-scan -j 1 --count (best of $runs)"
echo "  pass: ${pass_times[*]} ms   scan: ${scan_times[*]} ms"
awk -v p="$pass_best" -v s="$scan_best" 'BEGIN { printf "  pass / scan: %.2fx (target at most 1.2x: %s)\n", p / s, p / s <= 1.2 ? "met" : "NOT met" }'
echo "key to drawn page (tmux pane looked at as fast as it answers)"
echo "  busy: median $busy_median ms, 95th percentile $busy_p95 ms ($busy_n presses while the reader searched)"
echo "  idle: median $idle_median ms, 95th percentile $idle_p95 ms ($idle_n presses)"
echo "pass_ms $pass_best"
echo "scan_ms $scan_best"
echo "busy_median $busy_median"
echo "busy_p95 $busy_p95"
echo "idle_median $idle_median"
echo "idle_p95 $idle_p95"
