#!/bin/sh
# The generated example captures in examples/ are what scripts/make_examples.py
# writes (those of examples/formats/, scripts/make_format_examples.py; of
# examples/languages/, scripts/make_language_examples.py): it runs into a
# scratch directory, and every file it wrote must be byte-identical to the committed
# one. After a change to a generator, run it without arguments to write its folder anew.
# Usage: examples_match.sh SOURCE-DIR [GENERATOR FOLDER]. Exits 77 (skipped) without python3.
set -u
source=${1:?usage: examples_match.sh SOURCE-DIR [GENERATOR FOLDER]}
generator=${2:-make_examples.py}
folder=${3:-examples}
command -v python3 >/dev/null 2>&1 || { echo "no python3: skipped"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/mailsift-examples-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
python3 "$source/scripts/$generator" "$work" || { echo "FAIL: the generator failed"; exit 1; }
failures=0
written=0
for f in "$work"/*; do
  [ -f "$f" ] || continue
  written=$((written + 1))
  name=$(basename "$f")
  cmp "$f" "$source/$folder/$name" || { echo "FAIL: $folder/$name differs from the generator's"; failures=$((failures + 1)); }
done
[ "$written" -gt 0 ] || { echo "FAIL: the generator wrote nothing"; exit 1; }
[ "$failures" -eq 0 ] && echo "passed: $written files"
[ "$failures" -eq 0 ]
