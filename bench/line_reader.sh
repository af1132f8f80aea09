#!/bin/bash
# The line reader beside `wc -l` on one file of at least 1 GB of CR LF lines (made in
# $TMPDIR, default /tmp, when missing), warm cache, best of 3 runs each.
#   bench/line_reader.sh [BUILD_DIR]   (default: build-bench, configured with MAILSIFT_BENCH)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
file=${TMPDIR:-/tmp}/mailsift-lines-1g.txt
bytes=1073741824

if [ ! -x "$build/bench/line_reader_bench" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAILSIFT_BENCH=ON >/dev/null
fi
cmake --build "$build" --target bench >/dev/null 2>&1 || cmake --build "$build" --target bench
if [ ! -f "$file" ] || [ "$(stat -c %s "$file")" -lt "$bytes" ]; then
  echo "generating $file ..."
  "$build/bench/line_file_gen" "$file" "$bytes"
fi

now() { date +%s.%N; }
best() { sort -g | head -1; }

# Warm the cache with one pass of each.
wc -l <"$file" >/dev/null
"$build/bench/line_reader_bench" --file="$file" >/dev/null

wc_times=$(for _ in 1 2 3; do
  t0=$(now); wc -l <"$file" >/dev/null; t1=$(now)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f\n", b - a }'
done | best)
reader_runs=$(for _ in 1 2 3; do "$build/bench/line_reader_bench" --file="$file"; done)
reader_time=$(echo "$reader_runs" | awk '{print $3}' | best)
read -r size lines _ < <(echo "$reader_runs" | head -1)
wc_lines=$(wc -l <"$file")

awk -v size="$size" -v lines="$lines" -v wclines="$wc_lines" -v rt="$reader_time" -v wt="$wc_times" 'BEGIN {
  printf "file: %.0f MB, %d lines (%d LF for wc), %.1f bytes a line\n", size / 1e6, lines, wclines, size / lines
  printf "line reader: %8.3f s  %7.0f MB/s  %6.1f M lines/s\n", rt, size / rt / 1e6, lines / rt / 1e6
  printf "wc -l:       %8.3f s  %7.0f MB/s  %6.1f M lines/s\n", wt, size / wt / 1e6, wclines / wt / 1e6
  printf "reader / wc: %.2fx the time\n", rt / wt
}'
