#!/bin/sh
# The generated example captures in examples/ are what scripts/make_examples.py
# writes: it runs into a scratch directory, and every file it wrote must be
# byte-identical to the committed one. After a change to the generator, run it
# without arguments to write examples/ anew.
# Usage: examples_match.sh SOURCE-DIR. Exits 77 (skipped) without python3.
set -u
source=${1:?usage: examples_match.sh SOURCE-DIR}
command -v python3 >/dev/null 2>&1 || { echo "no python3: skipped"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/mailsift-examples-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
python3 "$source/scripts/make_examples.py" "$work" || { echo "FAIL: the generator failed"; exit 1; }
failures=0
written=0
for f in "$work"/*; do
  [ -f "$f" ] || continue
  written=$((written + 1))
  name=$(basename "$f")
  cmp "$f" "$source/examples/$name" || { echo "FAIL: examples/$name differs from the generator's"; failures=$((failures + 1)); }
done
[ "$written" -gt 0 ] || { echo "FAIL: the generator wrote nothing"; exit 1; }
[ "$failures" -eq 0 ] && echo "passed: $written files"
[ "$failures" -eq 0 ]
