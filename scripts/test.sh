#!/bin/sh
# Builds and runs every test: the normal build, then the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer (the runs under tmux included), the
# console's tests with the sound thread under ThreadSanitizer, and each fuzz target
# for a bounded time (FUZZ_SECONDS, default 60; 0 skips them). Every build treats a
# warning as an error.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" test
jobs=$(nproc)

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAILSIFT_TESTS=ON \
  -DMAILSIFT_WERROR=ON
cmake --build "$root/build" -j "$jobs"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

# The optimiser of a Release build warns of what it alone finds: compiled, not run.
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAILSIFT_TESTS=ON \
  -DMAILSIFT_WERROR=ON
cmake --build "$root/build-release" -j "$jobs"

# The sanitized program runs several times slower: the runs under tmux wait longer.
export MAILSIFT_TMUX_SCALE="${MAILSIFT_TMUX_SCALE:-4}"
cmake -S "$root" -B "$root/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMAILSIFT_SANITIZE=ON -DMAILSIFT_TESTS=ON \
  -DMAILSIFT_WERROR=ON
cmake --build "$root/build-sanitize" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs"

# The sound thread and the queue it serves: the console's tests under ThreadSanitizer,
# the sound ones many times over so that more interleavings are met.
cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAILSIFT_TSAN=ON -DMAILSIFT_WERROR=ON
cmake --build "$root/build-tsan" -j "$jobs" --target console_tests
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
"$root/build-tsan/tests/console_tests" --gtest_brief=1
"$root/build-tsan/tests/console_tests" --gtest_brief=1 --gtest_repeat=30 --gtest_filter='SoundQueue*:AlsaSink*:SoundSink*'
unset TSAN_OPTIONS

if [ "${FUZZ_SECONDS:-60}" -gt 0 ]; then
  MAILSIFT_WERROR=ON "$root/scripts/fuzz.sh"
fi
echo "all tests passed"
