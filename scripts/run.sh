#!/bin/sh
# Builds mailsift and starts it on the bundled example files.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$(nproc)" --target mailsift mailsift-scan
cd "$root/examples"
exec "$root/build/src/mailsift" "$@"
