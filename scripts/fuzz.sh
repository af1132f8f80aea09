#!/bin/sh
# Builds the libFuzzer targets with clang in build-fuzz and runs each for a bounded
# time, FUZZ_SECONDS (default 60) each, from the seeds in fuzz/corpus/<target>. The
# corpus a run grows stays in build-fuzz/corpus; a crash, leak, hang or broken
# invariant stops the script with the input saved in build-fuzz/artifacts.
# MAILSIFT_WERROR=ON (as scripts/test.sh sets it) makes a warning fail the build.
# Usage: fuzz.sh [TARGET...]   (default: every target)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds="${FUZZ_SECONDS:-60}"
targets="${*:-fuzz_configuration fuzz_text_lines fuzz_compressed_text fuzz_reading_loop fuzz_mbox fuzz_keys fuzz_glyphs}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMAILSIFT_FUZZ=ON -DMAILSIFT_TESTS=OFF -DMAILSIFT_WERROR="${MAILSIFT_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target $targets

mkdir -p "$build/artifacts"
for target in $targets; do
  seeds="$root/fuzz/corpus/${target#fuzz_}"
  work="$build/corpus/${target#fuzz_}"
  mkdir -p "$work"
  echo "== $target for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" "$work" "$seeds" 2>"$build/$target.log" || {
    tail -n 60 "$build/$target.log" >&2
    echo "$target failed: see $build/$target.log and $build/artifacts" >&2
    exit 1
  }
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/$target.log" | tr '\n' ' '
  echo
done
echo "fuzzing found nothing"
