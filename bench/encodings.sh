#!/bin/bash
# mailsift-scan --count on the same captures read in code page 437, UTF-8 and code
# page 866, warm in the page cache; the ratios against code page 437. See
# bench/README.md.
#   bench/encodings.sh [BUILD_DIR] [WORK_DIR]
#     BUILD_DIR  default build-bench (configured Release with MAILSIFT_BENCH)
#     WORK_DIR   default $TMPDIR/mailsift-encodings-bench ($TMPDIR: /tmp when unset)
#                (about 600 MB of files)
#   RUNS=n (default 3) timed runs of each command; MB=n (default 200) the size of
#   each capture.
# Prints "name value" lines (milliseconds) at the end for bench/all.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-bench}")
work=$(realpath -m "${2:-${TMPDIR:-/tmp}/mailsift-encodings-bench}")
runs=${RUNS:-3}
bytes=$((${MB:-200} * 1048576))

for tool in iconv python3; do
  command -v "$tool" >/dev/null || { echo "encodings.sh: $tool is needed" >&2; exit 1; }
done
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAILSIFT_BENCH=ON -DMAILSIFT_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target capture_gen mailsift-scan >/dev/null
gen=$build/bench/capture_gen
scan=$build/src/mailsift-scan

mkdir -p "$work"
cd "$work"
make_file() {  # name kind
  if [ ! -f "$1" ] || [ "$(stat -c %s "$1")" -lt "$bytes" ]; then
    echo "generating $work/$1 ..." >&2
    "$gen" "$2" "$1" "$bytes"
  fi
}
# Mostly ASCII with a word in ten accented, in UTF-8; Russian words and names in
# UTF-8 and, the same text, in code page 866.
make_file accented.msg accented
make_file russian.msg russian
[ russian-866.msg -nt russian.msg ] || iconv -f UTF-8 -t CP866 russian.msg >russian-866.msg
"$gen" config-intl MAILSIFT.DAT 50
cat accented.msg russian.msg russian-866.msg >/dev/null  # into the page cache

. "$root/bench/hyperfine_runs.sh"
mkdir -p times
echo "timing ($runs runs each) ..." >&2
count="$scan -j 1 -c MAILSIFT.DAT --count"
hf accented437 "$count --encoding cp437 accented.msg"
hf accented8 "$count --encoding utf-8 accented.msg"
hf accented866 "$count --encoding cp866 accented.msg"
hf russian437 "$count --encoding cp437 russian-866.msg"
hf russian8 "$count --encoding utf-8 russian.msg"
hf russian866 "$count --encoding cp866 russian-866.msg"
counts=$(for e in cp437 utf-8 cp866; do $count --encoding $e accented.msg; done
         $count --encoding cp437 russian-866.msg; $count --encoding utf-8 russian.msg
         $count --encoding cp866 russian-866.msg)

python3 - "$counts" <<'EOF'
import json, os, sys
t = {n: json.load(open(f"times/{n}.json"))["results"][0]["mean"] for n in
     ["accented437", "accented8", "accented866", "russian437", "russian8", "russian866"]}
def row(label, name, file):
    size = os.path.getsize(file)
    print(f"  {label:<52} {t[name]:7.2f} s  {size / t[name] / 1e6:6.0f} MB/s")
def ratio(label, a, b, target):
    r = t[a] / t[b]
    print(f"  {label:<52} {r:6.2f}x  (target at most {target}x: {'met' if r <= target else 'NOT met'})")
print(f"mailsift-scan -j 1 --count, {os.path.getsize('accented.msg') / 1e6:.0f} MB captures")
print("mostly ASCII, a word in ten accented (UTF-8 bytes)")
row("--encoding cp437", "accented437", "accented.msg")
row("--encoding utf-8", "accented8", "accented.msg")
row("--encoding cp866", "accented866", "accented.msg")
print("Russian (the UTF-8 file, and the same text in code page 866)")
row("--encoding cp437, the code page 866 file", "russian437", "russian-866.msg")
row("--encoding utf-8, the UTF-8 file", "russian8", "russian.msg")
row("--encoding cp866, the code page 866 file", "russian866", "russian-866.msg")
print("ratios against code page 437")
ratio("mostly ASCII: utf-8 / cp437", "accented8", "accented437", 1.5)
ratio("mostly ASCII: cp866 / cp437", "accented866", "accented437", 1.5)
ratio("Russian: utf-8 / cp437 (of the code page 866 file)", "russian8", "russian437", 1.5)
ratio("Russian: cp866 / cp437 (the same bytes)", "russian866", "russian437", 1.5)
ratio("Russian: utf-8 / cp866 (the same text)", "russian8", "russian866", 1.5)
print("counts")
for line in sys.argv[1].splitlines():
    print("  " + line)
for name, mean in t.items():
    print(f"{name}_ms {round(mean * 1000)}")
EOF
