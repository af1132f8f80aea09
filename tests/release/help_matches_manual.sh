#!/bin/sh
# The long options a program's --help names are those of its manual page's OPTIONS
# section, no more and no fewer: the two are written by hand and drift apart.
# Usage: help_matches_manual.sh PROGRAM MANUAL-PAGE
set -u
program=${1:?usage: help_matches_manual.sh PROGRAM MANUAL-PAGE}
page=${2:?usage: help_matches_manual.sh PROGRAM MANUAL-PAGE}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/help-manual.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT

"$program" --help >"$scratch/help" || { echo "FAIL: $program --help exits $?"; exit 1; }
grep -o -- '--[a-z0-9][a-z0-9-]*' "$scratch/help" | sort -u >"$scratch/from-help"
# mdoc writes a long option as "Fl \-name" (Fl -name works too).
sed -n '/^\.Sh OPTIONS/,/^\.Sh /p' "$page" | grep -o 'Fl \\\{0,1\}-[a-z0-9][a-z0-9-]*' |
  sed 's/^Fl \\\{0,1\}-/--/' | sort -u >"$scratch/from-page"

[ -s "$scratch/from-help" ] || { echo "FAIL: no long option in $program --help"; exit 1; }
[ -s "$scratch/from-page" ] || { echo "FAIL: no long option in the OPTIONS of $page"; exit 1; }
status=0
for option in $(comm -23 "$scratch/from-help" "$scratch/from-page"); do
  echo "FAIL: $option is in $program --help but not in the OPTIONS of $page"
  status=1
done
for option in $(comm -13 "$scratch/from-help" "$scratch/from-page"); do
  echo "FAIL: $option is in the OPTIONS of $page but not in $program --help"
  status=1
done
[ "$status" -eq 0 ] && echo "passed: $(wc -l <"$scratch/from-help") long options agree"
exit "$status"
