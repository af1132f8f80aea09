#!/bin/bash
# How soon Esc is answered while the reader is inside one long run of NUL bytes (a
# sparse file): the interactive program in an 80x25 tmux pane shows the first message,
# then reads 40 GB of holes for the next; Esc, the exit question, n, again and again.
# See bench/README.md.
#   bench/nul_keys.sh [BUILD_DIR]
#     BUILD_DIR  default build-bench (configured Release with MAILSIFT_BENCH)
#   PRESSES=n (default 20) presses of Esc.
# Prints "name value" lines at the end for bench/all.sh; the files live in a scratch
# directory under TMPDIR (or /tmp), removed at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-bench}")
presses=${PRESSES:-20}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAILSIFT_BENCH=ON -DMAILSIFT_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target mailsift >/dev/null
program=$build/src/mailsift
. "$root/tests/tmux_pane.sh"
tmux_pane_setup nulkeys
trap 'tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
set +u

name="Zebulon Quackenbush"
cd "$work"
mkdir nul
printf 'MSG\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\n%s\r\n' "$name" >nul/MAILSIFT.DAT
printf 'Msg #1 FIRST\r\nFrom: %s\r\n\r\nfirst\r\n * Origin: Test\r\n\r\n' "$name" >nul/NUL.MSG
truncate -s +40G nul/NUL.MSG  # holes: no disk
printf '\r\nMsg #2 LAST\r\nFrom: %s\r\n\r\nlast\r\n * Origin: Test\r\n' "$name" >>nul/NUL.MSG

now_ms() { echo $(($(date +%s%N) / 1000000)); }
row25() { t capture-pane -p -t t -S 24 -E 24; }
# Milliseconds from $1 until row 25 holds (or, with $3 "not", no longer holds) $2;
# -1 after 30 s.
until_row25() {
  local start=$1 text=$2 line
  while :; do
    line=$(row25)
    if [ "${3:-}" = not ]; then [[ "$line" != *"$text"* ]] && break; else [[ "$line" == *"$text"* ]] && break; fi
    [ $(($(now_ms) - start)) -gt 30000 ] && { echo -1; return; }
  done
  echo $(($(now_ms) - start))
}
percentiles() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) { print "n/a n/a 0"; exit }
  m = v[int((NR + 1) / 2)]; p = v[int(NR * 0.95 + 0.999)]; print m, p, NR }'; }

question="Are you SURE you want to exit MAILSIFT?"
start_program "$work/nul" || exit 1
wait_for "M A I L S I F T"
send l
wait_for "NUL      MSG"
send Enter
wait_for "<Enter> for SET-UP"
send Enter
wait_for "Set Up Menu for:"
send Enter
wait_for "Msg #1 FIRST" >/dev/null
sleep 0.2  # the reader is in the run of NULs now
answers=$(for _ in $(seq 1 "$presses"); do
  row=$(row25)
  [[ "$row" == " Searching"* ]] || break  # the run was read to its end
  sent=$(now_ms)
  send Escape
  until_row25 "$sent" "$question"
  send n
  until_row25 "$(now_ms)" "$question" not >/dev/null
  sleep 0.0$((RANDOM % 3 + 1))
done)
send Escape
wait_for "$question" >/dev/null || true
send y
status >/dev/null || true
read -r median p95 n < <(echo "$answers" | grep -v '^$' | percentiles)
echo "Esc to the exit question inside a 40 GB run of NULs: median $median ms, 95th percentile $p95 ms ($n presses; -1: none in 30 s)"
echo "nul_esc_median $median"
echo "nul_esc_p95 $p95"
