#!/bin/sh
# mailsift-scan --list --json against --mbox of the same captures, the mbox read by
# Python's mailbox module: the examples, the generated capture families and the
# captures in other languages, every message and only those with hits.
# $1: mailsift-scan; $2: the source tree.
command -v python3 >/dev/null 2>&1 || { echo "no python3: skipped"; exit 77; }
scan=$1
source_dir=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/mailsift-list-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP
export PYTHONIOENCODING=utf-8 LANG=C.UTF-8 LC_ALL=C.UTF-8
failures=0
compared=0

# $1: the configuration; $2: the capture; then options for both runs.
compare() {
  config=$1
  file=$2
  shift 2
  name=$(basename "$file")
  "$scan" -c "$config" --list --json "$@" "$file" >"$work/$name.list" 2>"$work/$name.err" ||
    { echo "FAIL: $name $*: --list exited $?: $(cat "$work/$name.err")"; failures=$((failures + 1)); return; }
  "$scan" -c "$config" --mbox "$@" "$file" >"$work/$name.mbox" 2>"$work/$name.err" ||
    { echo "FAIL: $name $*: --mbox exited $?: $(cat "$work/$name.err")"; failures=$((failures + 1)); return; }
  if ! python3 "$source_dir/tests/batch/list_against_mbox.py" "$work/$name.list" "$work/$name.mbox" >"$work/$name.diff"; then
    echo "FAIL: $name $*:"
    cat "$work/$name.diff"
    failures=$((failures + 1))
  fi
  compared=$((compared + $(sed -n 's/^\([0-9]*\) messages compared$/\1/p' "$work/$name.diff")))
}

examples=$source_dir/examples
for capture in DEC14.MSG GARDEN.TXT NIGHTOWL.BBS SWAPMEET.CAP SYSOPS.MSG LINUXBOX.CAP; do
  compare "$examples/MAILSIFT.DAT" "$examples/$capture" --all
  compare "$examples/MAILSIFT.DAT" "$examples/$capture"
done
for capture in ORIGIN.MSG HEADERS.CAP SEPARATOR.BBS TELNET.LOG; do
  compare "$examples/formats/MAILSIFT.DAT" "$examples/formats/$capture" --all
done
for capture in GERMAN.MSG FRENCH.TXT CZECH.852 RUSSIAN.866; do
  compare "$examples/languages/MAILSIFT.DAT" "$examples/languages/$capture" --all
done
compare "$examples/languages/MAILSIFT.DAT" "$source_dir/tests/batch/mbox/CP437.MSG" --all
# Enough messages that a mistake in one reading shows.
[ "$compared" -gt 200 ] || { echo "FAIL: only $compared messages compared"; failures=$((failures + 1)); }
echo "$compared messages compared"
[ "$failures" -eq 0 ] && echo passed
[ "$failures" -eq 0 ]
