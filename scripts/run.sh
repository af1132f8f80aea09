#!/bin/sh
# Builds mailsift and starts it on the bundled example files. Needs only what the
# programs need (scripts/install-deps.sh run); the tests' libraries are built with
# when present.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" run
# Configured once; the build itself re-runs CMake when a CMakeLists.txt changes, so a
# second start rebuilds nothing.
if [ ! -f "$root/build/build.ninja" ]; then
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$root/build" -j "$(nproc)" --target mailsift mailsift-scan
# The tour marks, adds to and deletes files: it runs on a copy made anew each start, so
# examples/ stays as it is tracked.
tour="$root/build/tour"
rm -rf "$tour"
cp -R "$root/examples" "$tour"
cd "$tour"
exec "$root/build/src/mailsift" "$@"
