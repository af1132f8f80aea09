#!/bin/bash
# Every speed figure in one run, as ratios beside wc -l, the bare CR split, GNU grep
# and ripgrep (its columns are left out when rg is missing). See bench/README.md.
#   bench/all.sh [BUILD_DIR] [WORK_DIR]
#     BUILD_DIR  default build-bench (configured Release with MAILSIFT_BENCH)
#     WORK_DIR   default a scratch directory under TMPDIR (or /tmp), removed at the end
#   RUNS=n (default 5) timed runs of each command; SKIP_4G=1 leaves out the 4 GB file
#   (memory at 4 GB); SKIP_JSON=1 leaves out --json over four 1 GB captures; PRESSES=n key presses for bench/pass_keys.sh (default 100);
#   MB=n the size of the captures of bench/encodings.sh (default 200).
#   MAILSIFT_VECTOR_WIDTH=512|256|128 caps the vectors the scan uses (the figures say which).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-bench}")
runs=${RUNS:-5}
gib=1073741824
for tool in hyperfine python3 /usr/bin/time tmux; do
  command -v "$tool" >/dev/null || { echo "all.sh: $tool is needed" >&2; exit 1; }
done
have_rg=0
command -v rg >/dev/null && have_rg=1
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAILSIFT_BENCH=ON -DMAILSIFT_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target capture_gen cr_split line_file_gen line_reader_bench mailsift mailsift-scan >/dev/null
if [ -n "${2:-}" ]; then
  work=$(realpath -m "$2")
  mkdir -p "$work"
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/mailsift-all-XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi
gen=$build/bench/capture_gen
scan=$build/src/mailsift-scan
cd "$work"
echo "generating in $work ..." >&2
[ -f cap-1g.msg ] || "$gen" capture cap-1g.msg $gib
[ -f lines-1g.txt ] || "$build/bench/line_file_gen" lines-1g.txt $gib
for n in 50 500 5000; do
  "$gen" names "names$n.txt" $n
  "$gen" config "MAILSIFT$n.DAT" $n
done
# The 500 names and one that begins with a non-letter.
{ cat MAILSIFT500.DAT; printf '2nd Sysop\r\n'; } > MAILSIFT500-other.DAT
cat cap-1g.msg lines-1g.txt >/dev/null

. "$root/bench/hyperfine_runs.sh"
mkdir -p times
echo "timing ($runs runs each) ..." >&2
hf wc_lines "wc -l lines-1g.txt"
hf reader "$build/bench/line_reader_bench --file=lines-1g.txt"
hf wc "wc -l cap-1g.msg"
hf split "$build/bench/cr_split cap-1g.msg"
hf scan500i "$scan -j 1 -c MAILSIFT500.DAT --count --no-upper-case-check cap-1g.msg"
hf scan5000i "$scan -j 1 -c MAILSIFT5000.DAT --count --no-upper-case-check cap-1g.msg"
hf scan500o "$scan -j 1 -c MAILSIFT500-other.DAT --count cap-1g.msg"
for n in 50 500 5000; do
  hf "scan$n" "$scan -j 1 -c MAILSIFT$n.DAT --count cap-1g.msg"
  hf "jobs$n" "$scan -c MAILSIFT$n.DAT --count cap-1g.msg"
  hf "grep$n" "LC_ALL=C grep -c -w -i -F -f names$n.txt cap-1g.msg"
  [ $have_rg = 1 ] && hf "rg$n" "rg -c -w -i -F -f names$n.txt cap-1g.msg"
done
# Output of one big file: --mbox beside --count (one job), --json with all jobs (the
# file read in pieces) beside one job.
hf mbox500 "$scan -j 1 -c MAILSIFT500.DAT --mbox cap-1g.msg"
hf jsonone1 "$scan -j 1 -c MAILSIFT50.DAT --json cap-1g.msg"
hf jsononeall "$scan -c MAILSIFT50.DAT --json cap-1g.msg"
if [ "${SKIP_JSON:-0}" != 1 ]; then
  # Four big captures written as JSON: files of the later jobs wait on the first's output.
  for k in 2 3 4; do [ -f "cap-1g-$k.msg" ] || "$gen" capture "cap-1g-$k.msg" $gib $k; done
  four="cap-1g.msg cap-1g-2.msg cap-1g-3.msg cap-1g-4.msg"
  hf json1 "$scan -j 1 -c MAILSIFT50.DAT --json $four"
  hf json4 "$scan -j 4 -c MAILSIFT50.DAT --json $four"
fi

peak() {  # command...: peak resident set in MiB
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk '/Maximum resident/ { printf "%.1f", $6 / 1024 }'
}
mem1=$(peak "$scan" -c MAILSIFT500.DAT --count cap-1g.msg)
mem4=n/a
if [ "${SKIP_4G:-0}" != 1 ]; then
  [ -f cap-4g.msg ] || "$gen" capture cap-4g.msg $((4 * gib))
  mem4=$(peak "$scan" -c MAILSIFT500.DAT --count cap-4g.msg)
  rm -f cap-4g.msg
fi
same=yes
[ "$("$scan" -j 1 -c MAILSIFT500.DAT --count cap-1g.msg)" = "$("$scan" -c MAILSIFT500.DAT --count cap-1g.msg)" ] || same=NO

echo "the interactive program (bench/pass_keys.sh) ..." >&2
keys=$(RUNS=3 "$root/bench/pass_keys.sh" "$build" 2>/dev/null | grep -E '^[a-z_0-9]+ -?[0-9]+$' || true)
echo "the character sets (bench/encodings.sh) ..." >&2
encodings=$(RUNS=3 "$root/bench/encodings.sh" "$build" "$work/encodings" 2>/dev/null |
  grep -E '^[a-z_0-9]+ -?[0-9]+$' || true)

python3 - "$have_rg" "$mem1" "$mem4" "$same" "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)" "$keys" "$encodings" \
  "${MAILSIFT_VECTOR_WIDTH:-none}" <<'EOF'
import json, os, sys
have_rg, mem1, mem4, same, cores, load, keys, encodings, width = sys.argv[1:]
names = ["wc_lines", "reader", "wc", "split", "scan500i", "scan5000i", "scan500o"] + [
    f"{kind}{n}" for n in (50, 500, 5000) for kind in ("scan", "jobs", "grep")]
names += ["mbox500", "jsonone1", "jsononeall"]
names += [n for n in ("json1", "json4") if os.path.exists(f"times/{n}.json")]
if have_rg == "1":
    names += ["rg50", "rg500", "rg5000"]
t = {n: json.load(open(f"times/{n}.json"))["results"][0]["mean"] for n in names}
k = dict(line.split() for line in keys.splitlines())
e = {name: int(ms) for name, ms in (line.split() for line in encodings.splitlines())}
def cell(a, b):
    return f"{t[a] / t[b]:6.2f}x" if b in t else "     -"
print(f"{cores} cores, load average {load} (the machine is shared: read ratios, not times); "
      f"vector width cap {width}")
print(f"{'':46} {'time':>7} {'/wc -l':>7} {'/split':>7} {'/grep':>7} {'/rg':>7}")
def row(label, name, grep=None, rg=None):
    print(f"{label:46} {t[name]:6.2f}s {cell(name, 'wc')} {cell(name, 'split')} "
          f"{cell(name, grep) if grep else '     -'} {cell(name, rg) if rg else '     -'}")
print(f"{'line reader alone (lines-1g.txt)':46} {t['reader']:6.2f}s {t['reader'] / t['wc_lines']:6.2f}x"
      f"   (beside wc -l on the same file)")
row("bare memchr CR split", "split")
for n in (50, 500, 5000):
    row(f"mailsift-scan --count, {n} names, 1 job", f"scan{n}", f"grep{n}", f"rg{n}" if have_rg == "1" else None)
    if n in (500, 5000):
        row("  the same, --no-upper-case-check", f"scan{n}i", f"grep{n}", f"rg{n}" if have_rg == "1" else None)
    if n == 500:
        row("  the same, plus 2nd Sysop (checked)", "scan500o")
    row(f"mailsift-scan --count, {n} names, all jobs", f"jobs{n}", f"grep{n}", f"rg{n}" if have_rg == "1" else None)
    row(f"LC_ALL=C grep -c -w -i -F, {n} names", f"grep{n}")
    if have_rg == "1":
        row(f"rg -c -w -i -F, {n} names", f"rg{n}")
def target(label, value, limit, unit="x"):
    print(f"  {label:58} {value:7.2f}{unit}  (target {limit}{unit}: {'met' if value <= limit else 'NOT met'})")
print("targets")
target("line reader / wc -l", t["reader"] / t["wc_lines"], 1.5)
target("scan, 50 names, 1 job / bare CR split", t["scan50"] / t["split"], 1.6)
target("scan, 500 names, 1 job / bare CR split", t["scan500"] / t["split"], 2.0)
target("scan, 5000 names, 1 job / bare CR split", t["scan5000"] / t["split"], 2.5)
target("scan, 500 names, 1 job, --no-upper-case-check / with it", t["scan500i"] / t["scan500"], 1.3)
target("scan, 5000 names, 1 job, --no-upper-case-check / with it", t["scan5000i"] / t["scan5000"], 1.3)
target("scan, 500 names plus 2nd Sysop, 1 job / without it", t["scan500o"] / t["scan500"], 1.1)
target("scan, 50 names, all jobs / wc -l", t["jobs50"] / t["wc"], 0.5)
target("scan, 500 names, all jobs / wc -l", t["jobs500"] / t["wc"], 1.0)
target("--mbox / --count, 500 names, 1 job", t["mbox500"] / t["scan500"], 2.0)
target("--json of one 1 GB capture, all jobs / -j 1", t["jsononeall"] / t["jsonone1"], 0.35)
if "json4" in t:
    target("--json, four 1 GB captures, -j 4 / -j 1", t["json4"] / t["json1"], 0.35)
if "pass_ms" in k:
    target("interactive pass / mailsift-scan --count (1 job)", int(k["pass_ms"]) / int(k["scan_ms"]), 1.1)
    target(f"key to drawn page, median, busy - idle (ms; {k['busy_median']} - {k['idle_median']})",
           int(k["busy_median"]) - int(k["idle_median"]), 5, " ms")
    target(f"key to drawn page, 95th percentile, busy (idle {k['idle_p95']} ms)", int(k["busy_p95"]), 16, " ms")
if "accented437_ms" in e:
    for label, capture in (("mostly ASCII", "accented"), ("Russian", "russian")):
        for encoding, key in (("utf-8", "8"), ("cp866", "866")):
            target(f"{label}: --encoding {encoding} / cp437 (1 job)", e[f"{capture}{key}_ms"] / e[f"{capture}437_ms"], 1.5)
    target("Russian: --encoding utf-8 / the same text in cp866 (1 job)", e["russian8_ms"] / e["russian866_ms"], 1.5)
print(f"peak memory, --count with all jobs: 1 GB {mem1} MiB, 4 GB {mem4} MiB (target at most 32 MiB)")
print(f"counts with all jobs equal those of one job: {same}")
EOF
