#!/bin/bash
# Every speed figure in one run, as ratios, at each vector width the scan has, in one
# table with a column a width. See bench/README.md.
#   bench/all.sh [BUILD_DIR] [WORK_DIR]
#     BUILD_DIR  default build-bench (configured Release with MAILSIFT_BENCH)
#     WORK_DIR   default a scratch directory under TMPDIR (or /tmp), removed at the end;
#                a WORK_DIR given is kept, and its files are used again next time
#   RUNS=n      timed runs of each command, after one warm-up (default 5; QUICK: 1)
#   WIDTHS="512 256 128"  the vector widths (MAILSIFT_VECTOR_WIDTH) to time; default
#               every width the processor has
#   SKIP_4G=1   leaves out the peak memory on a 4 GiB capture
#   SKIP_JSON=1 leaves out --json over four 1 GiB captures
#   SKIP_KEYS=1 leaves out the interactive program (bench/pass_keys.sh; PRESSES=n)
#   MB=n        the size of the UTF-8 and code page 866 captures (default 200)
#   QUICK=1     small files (64 MiB captures), in WORK_DIR/quick, to check the script
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-bench}")
started=$(date +%s)
quick=${QUICK:-0}
mib=1048576
if [ "$quick" = 1 ]; then
  runs=${RUNS:-1} capture=$((64 * mib)) big=$((256 * mib)) mb=${MB:-16} skip_keys=${SKIP_KEYS:-1}
else
  runs=${RUNS:-5} capture=$((1024 * mib)) big=$((4096 * mib)) mb=${MB:-200} skip_keys=${SKIP_KEYS:-0}
fi
if [ -z "${WIDTHS:-}" ]; then
  WIDTHS=128
  grep -qw avx2 /proc/cpuinfo && WIDTHS="256 $WIDTHS"
  grep -qw avx512bw /proc/cpuinfo && WIDTHS="512 $WIDTHS"
fi
for tool in python3 iconv; do
  command -v "$tool" >/dev/null || { echo "all.sh: $tool is needed" >&2; exit 1; }
done
[ "$skip_keys" = 1 ] || command -v tmux >/dev/null || { echo "all.sh: tmux is needed (or SKIP_KEYS=1)" >&2; exit 1; }

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAILSIFT_BENCH=ON -DMAILSIFT_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target capture_gen cr_split line_file_gen line_reader_bench mailsift mailsift-scan >/dev/null
if [ -n "${2:-}" ]; then
  work=$(realpath -m "$2")
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/mailsift-all-XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi
[ "$quick" = 1 ] && work=$work/quick
mkdir -p "$work/encodings"
gen=$build/bench/capture_gen
cd "$work"

make_file() {  # name bytes command...: (re)makes name when it is missing or short
  local name=$1 bytes=$2
  shift 2
  if [ ! -f "$name" ] || [ "$(stat -c %s "$name")" -lt "$bytes" ]; then
    echo "generating $PWD/$name ..." >&2
    "$@"
  fi
}
make_file cap-1g.msg "$capture" "$gen" capture cap-1g.msg "$capture"
make_file lines-1g.txt "$capture" "$build/bench/line_file_gen" lines-1g.txt "$capture"
if [ "${SKIP_JSON:-0}" != 1 ]; then
  # Four big captures written as JSON: files of the later jobs wait on the first's output.
  for k in 2 3 4; do make_file "cap-1g-$k.msg" "$capture" "$gen" capture "cap-1g-$k.msg" "$capture" "$k"; done
fi
[ "${SKIP_4G:-0}" = 1 ] || make_file cap-4g.msg "$big" "$gen" capture cap-4g.msg "$big"
for n in 50 500 5000; do
  "$gen" names "names$n.txt" $n
  "$gen" config "MAILSIFT$n.DAT" $n
done
# The 500 names and one that begins with a non-letter.
{ cat MAILSIFT500.DAT; printf '2nd Sysop\r\n'; } >MAILSIFT500-other.DAT
# The files of bench/encodings.sh: mostly ASCII with a word in ten accented, in UTF-8;
# Russian words and names in UTF-8 and, the same text, in code page 866.
(
  cd encodings
  bytes=$((mb * mib))
  make_file accented.msg "$bytes" "$gen" accented accented.msg "$bytes"
  make_file russian.msg "$bytes" "$gen" russian russian.msg "$bytes"
  [ russian-866.msg -nt russian.msg ] || iconv -f UTF-8 -t CP866 russian.msg >russian-866.msg
  "$gen" config-intl MAILSIFT.DAT 50
)
generated=$(date +%s)

export BENCH_BUILD=$build BENCH_WORK=$work BENCH_RUNS=$runs BENCH_WIDTHS=$WIDTHS \
  BENCH_SKIP_4G=${SKIP_4G:-0} BENCH_SKIP_JSON=${SKIP_JSON:-0} BENCH_SKIP_KEYS=$skip_keys \
  BENCH_STARTED=$started BENCH_GENERATED=$generated BENCH_ROOT=$root
python3 "$root/bench/all_table.py"
