#!/bin/sh
# Every manual page in MAN-DIR (NAME.1 to NAME.9) passes `mandoc -T lint` without a
# warning. No pages: nothing to check.
# Usage: man_lint.sh MAN-DIR. Exits 77 (skipped) with pages but without mandoc.
set -u
dir=${1:?usage: man_lint.sh MAN-DIR}
pages=$(ls "$dir"/*.[1-9] 2>/dev/null)
[ -n "$pages" ] || { echo "no manual pages yet"; exit 0; }
command -v mandoc >/dev/null 2>&1 || { echo "no mandoc: skipped"; exit 77; }
failures=0
for page in $pages; do
  # -W warning: warnings and errors fail; the style hints (STYLE) pass.
  if ! mandoc -T lint -W warning "$page"; then
    echo "FAIL: $page"
    failures=$((failures + 1))
  fi
  # man-db formats with groff, whose mdoc heads a page with "BSD" unless the page
  # names the system.
  if command -v nroff >/dev/null 2>&1 && nroff -mandoc -Tutf8 "$page" 2>/dev/null | head -n 1 | grep -q BSD; then
    echo "FAIL: $page is headed as a BSD manual under groff"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "passed: $(echo "$pages" | wc -l) pages"
[ "$failures" -eq 0 ]
