#!/bin/sh
# Every example capture, compressed with gzip (and bzip2, xz and zstd where their
# tools are installed), reads in mailsift-scan as the plain file does: the same
# counts, messages, JSON, mbox, checks, suggestions and lists, alone and with --jobs
# across files, the compressed file's name in place of the plain one's. A zip archive, a
# cut-short and a damaged gzip file fail with a note that says so.
# Usage: compressed_examples_test.sh MAILSIFT-SCAN SOURCE-DIR
set -u
scan=${1:?usage: compressed_examples_test.sh MAILSIFT-SCAN SOURCE-DIR}
source=${2:?usage: compressed_examples_test.sh MAILSIFT-SCAN SOURCE-DIR}
command -v gzip >/dev/null 2>&1 || { echo "no gzip: skipped"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/mailsift-compressed-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The outputs of one mode on `plain` and on `packed`, the name of each made the same.
same_output() {
  dir=$1 plain=$2 packed=$3
  shift 3
  a=$(cd "$dir" && "$scan" "$@" "$plain" 2>&1; echo "rc=$?")
  b=$(cd "$dir" && "$scan" "$@" "$packed" 2>&1; echo "rc=$?")
  [ "$a" = "$(printf '%s\n' "$b" | sed "s/$packed/$plain/g")" ] || fail "$dir/$packed $* reads otherwise than $plain"
}

for folder in examples examples/formats examples/languages; do
  dir="$work/$folder"
  mkdir -p "$dir"
  for f in "$source/$folder"/*; do
    [ -f "$f" ] && cp -p "$f" "$dir/"
  done
  for f in "$dir"/*; do
    name=$(basename "$f")
    case "$name" in MAILSIFT.DAT | *.fmt) continue ;; esac
    for tool in gzip bzip2 xz zstd; do
      command -v $tool >/dev/null 2>&1 || continue
      case $tool in gzip) suffix=gz ;; bzip2) suffix=bz2 ;; xz) suffix=xz ;; zstd) suffix=zst ;; esac
      # As the tool leaves it, the time of the plain file kept (mbox takes it for a
      # message that has no date).
      $tool -kqf "$f"
      for mode in --count --json "" --mbox --all --check --suggest --list; do
        same_output "$dir" "$name" "$name.$suffix" $mode
      done
    done
  done
done

# --jobs across files: the same output in the same order.
cd "$work/examples" || exit 1
plain=$(ls *.MSG *.BBS *.CAP)
a=$("$scan" -j 4 --count $plain 2>&1)
b=$("$scan" -j 4 --count $(for f in $plain; do echo "$f.gz"; done) 2>&1 | sed 's/\.gz//g')
[ "$a" = "$b" ] || fail "--jobs 4 across gzip files reads otherwise than across the plain files"

# Standard input compressed: read through the same decoder.
a=$("$scan" -p 1 --count - <DEC14.MSG 2>&1)
b=$(gzip -c DEC14.MSG | "$scan" -p 1 --count - 2>&1)
[ "$a" = "$b" ] || fail "gzip data on standard input reads otherwise: $b"

# Two gzip members one after the other are one text, as gzip -dc writes it.
gzip -c DEC14.MSG >TWICE.MSG.gz
gzip -c DEC14.MSG >>TWICE.MSG.gz
cat DEC14.MSG DEC14.MSG >TWICE.MSG
same_output . TWICE.MSG TWICE.MSG.gz --count

expect_failure() {
  file=$1 note=$2
  shift 2
  out=$("$scan" "$@" "$file" 2>&1)
  rc=$?
  [ $rc -eq 1 ] || fail "$file: exit status $rc, not 1"
  case "$out" in *"$note"*) ;; *) fail "$file: no note '$note' in: $out" ;; esac
}
head -c 3000 DEC14.MSG.gz >CUT.MSG.gz
expect_failure CUT.MSG.gz "CUT.MSG.gz: read failed: damaged or cut-short gzip data after byte" --count
# The deflate data spoilt past its header: the bytes before the damage are text.
python3 - DEC14.MSG.gz BAD.MSG.gz <<'PY' 2>/dev/null || cp CUT.MSG.gz BAD.MSG.gz
import sys
data = bytearray(open(sys.argv[1], "rb").read())
for i in range(2000, 2400):
    data[i] = 0xFF
open(sys.argv[2], "wb").write(data)
PY
expect_failure BAD.MSG.gz "BAD.MSG.gz: read failed: damaged or cut-short gzip data" --count
printf 'PK\003\004rest of a zip' >NEWS.MSG.zip
expect_failure NEWS.MSG.zip "NEWS.MSG.zip: cannot open: a zip archive, not a capture" -p 1 --count

[ "$failures" -eq 0 ] && echo "passed"
[ "$failures" -eq 0 ]
