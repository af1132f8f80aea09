#!/bin/bash
# mailsift-scan beside the tools that do parts of its job, on generated captures,
# warm in the page cache; one run gives every figure as a ratio. See bench/README.md.
#   bench/scan.sh [BUILD_DIR] [WORK_DIR]
#     BUILD_DIR  default build-bench (configured Release with MAILSIFT_BENCH)
#     WORK_DIR   default $TMPDIR/mailsift-scan-bench ($TMPDIR: /tmp when unset) (about 5.2 GB of files)
#   RUNS=n (default 3) timed runs of each command; SKIP_4G=1 skips the 4 GB file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-bench}")
work=$(realpath -m "${2:-${TMPDIR:-/tmp}/mailsift-scan-bench}")
runs=${RUNS:-3}
gib=1073741824

for tool in rg python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "scan.sh: $tool is needed" >&2; exit 1; }
done
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAILSIFT_BENCH=ON -DMAILSIFT_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target capture_gen cr_split mailsift-scan >/dev/null
gen=$build/bench/capture_gen
split=$build/bench/cr_split
scan=$build/src/mailsift-scan

mkdir -p "$work"
cd "$work"
make_file() {  # name kind bytes
  if [ ! -f "$1" ] || [ "$(stat -c %s "$1")" -lt "$3" ]; then
    echo "generating $work/$1 ..." >&2
    "$gen" "$2" "$1" "$3"
  fi
}
make_file cap-1g.msg capture $gib
[ "${SKIP_4G:-0}" = 1 ] || make_file cap-4g.msg capture $((4 * gib))
make_file longline.msg longline 104857600
for n in 50 500; do
  "$gen" names "names$n.txt" $n
  "$gen" config "MAILSIFT$n.DAT" $n
done

file=cap-1g.msg
cat "$file" >/dev/null  # into the page cache
. "$root/bench/hyperfine_runs.sh"
mkdir -p times
echo "timing on $file ($runs runs each) ..." >&2
hf wc "wc -l $file"
hf split "$split $file"
hf scan50 "$scan -j 1 -c MAILSIFT50.DAT --count $file"
hf scan500 "$scan -j 1 -c MAILSIFT500.DAT --count $file"
hf scan500i "$scan -j 1 -c MAILSIFT500.DAT --count --no-upper-case-check $file"
for n in 50 500; do
  hf "grep$n" "LC_ALL=C grep -c -w -i -F -f names$n.txt $file"
  hf "rgc$n" "rg -c -w -i -F -f names$n.txt $file"
  hf "rgo$n" "rg -o -w -i -F -f names$n.txt $file | wc -l"
done

peak() {  # command...: peak resident set in MiB
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk '/Maximum resident/ { printf "%.1f", $6 / 1024 }'
}
seconds() {  # command...: wall seconds of one run
  local t0 t1
  t0=$(date +%s.%N)
  "$@" >/dev/null
  t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", b - a }'
}
echo "peak memory and the long line ..." >&2
mem1=$(peak "$scan" -j 1 -c MAILSIFT500.DAT --count cap-1g.msg)
mem4=n/a
[ "${SKIP_4G:-0}" = 1 ] || mem4=$(peak "$scan" -j 1 -c MAILSIFT500.DAT --count cap-4g.msg)
cat longline.msg >/dev/null
long_on_t=$(seconds "$scan" -j 1 -c MAILSIFT500.DAT --count longline.msg)
long_on_m=$(peak "$scan" -j 1 -c MAILSIFT500.DAT --count longline.msg)
long_off_t=$(seconds "$scan" -j 1 -c MAILSIFT500.DAT --count --no-line-wrap longline.msg)
long_off_m=$(peak "$scan" -j 1 -c MAILSIFT500.DAT --count --no-line-wrap longline.msg)
counts50=$("$scan" -j 1 -c MAILSIFT50.DAT --count $file)
counts500=$("$scan" -j 1 -c MAILSIFT500.DAT --count $file)
counts500i=$("$scan" -j 1 -c MAILSIFT500.DAT --count --no-upper-case-check $file)
counts500w=$("$scan" -j 1 -c MAILSIFT500.DAT --count --no-upper-case-check --no-line-wrap $file)
rgo50=$(rg -o -w -i -F -f names50.txt $file | wc -l)
rgo500=$(rg -o -w -i -F -f names500.txt $file | wc -l)

python3 - "$file" "$mem1" "$mem4" "$long_on_t" "$long_on_m" "$long_off_t" "$long_off_m" \
  "$counts50" "$counts500" "$counts500i" "$counts500w" "$rgo50" "$rgo500" <<'EOF'
import json, os, sys
file, mem1, mem4, lot, lom, loft, lofm, c50, c500, c500i, c500w, o50, o500 = sys.argv[1:]
t = {n: json.load(open(f"times/{n}.json"))["results"][0]["mean"] for n in
     ["wc", "split", "scan50", "scan500", "scan500i", "grep50", "grep500", "rgc50", "rgc500", "rgo50", "rgo500"]}
size = os.path.getsize(file)
def row(label, name):
    print(f"  {label:<44} {t[name]:7.2f} s  {size / t[name] / 1e6:6.0f} MB/s")
print(f"file {file}: {size / 1e6:.0f} MB")
row("wc -l", "wc")
row("bare memchr CR split", "split")
row("mailsift-scan --count, 50 names", "scan50")
row("mailsift-scan --count, 500 names", "scan500")
row("  the same, --no-upper-case-check", "scan500i")
for n in (50, 500):
    row(f"LC_ALL=C grep -c -w -i -F, {n} names", f"grep{n}")
    row(f"rg -c -w -i -F, {n} names", f"rgc{n}")
    row(f"rg -o -w -i -F | wc -l, {n} names", f"rgo{n}")
def ratio(label, a, b, target):
    r = t[a] / t[b]
    print(f"  {label:<44} {r:6.2f}x  (target at most {target}x: {'met' if r <= target else 'NOT met'})")
print("ratios")
ratio("scan 50 names / rg -c 50 names", "scan50", "rgc50", 1.0)
ratio("scan 500 names / rg -o 500 names", "scan500", "rgo500", 0.5)
ratio("scan 50 names / bare CR split", "scan50", "split", 6)
ratio("scan 500 names / bare CR split", "scan500", "split", 6)
print(f"  {'scan 500 names / wc -l':<44} {t['scan500'] / t['wc']:6.2f}x")
print(f"  {'scan 500 names / grep -c 500 names':<44} {t['scan500'] / t['grep500']:6.2f}x")
print("peak memory (mailsift-scan --count, 500 names; target under 32 MiB)")
print(f"  1 GB: {mem1} MiB   4 GB: {mem4} MiB")
print("a single line of 100 MB without CR")
print(f"  line wrap check on:  {lot} s, {lom} MiB   off: {loft} s, {lofm} MiB")
print("counts (names found count every whole-word occurrence; rg -o counts them")
print("case-blind in whole lines, as --no-upper-case-check --no-line-wrap does)")
print(f"  {c50}\n  {c500}\n  {c500i} (no upper case check)\n  {c500w} (no upper case check, no line wrap)")
print(f"  rg -o: {o50} (50 names), {o500} (500 names)")
EOF
