#!/bin/sh
# A capture kept gzip-compressed, started from the command line in an 80x25 tmux pane,
# reads with the same screens as the plain file: the first hit, the next, then B
# leaves a bookmark (the "!" and "$" marks before MSG.gz) and the next pass resumes
# after it, decoding up to there, and gives the file its name and bytes back; F1 adds
# the same message as from the plain file. Delete removes the compressed file.
# Usage: compressed_capture_tmux.sh PATH-TO-MAILSIFT EXAMPLES-DIR. Exits 77 (skipped)
# without tmux, gzip or the program.
set -u
program=${1:-}
examples=${2:-}
[ -f "$examples/SYSOPS.MSG" ] || { echo "no generated examples at '$examples': skipped"; exit 77; }
command -v gzip >/dev/null 2>&1 || { echo "no gzip: skipped"; exit 77; }
. "$(dirname "$0")/../tmux_pane.sh"
tmux_pane_setup compressed
stop_when_missing=1

cp "$examples/MAILSIFT.DAT" "$work/"
cp "$examples/SYSOPS.MSG" "$work/NEWS.MSG"
gzip -c "$examples/SYSOPS.MSG" >"$work/NEWS.MSG.gz"
cp "$work/NEWS.MSG.gz" "$work/original"

# One road over $1 (NEWS.MSG or NEWS.MSG.gz, its base NEWS and extension $2): its
# screens into $work/screens.$2, the file named back and its bookmark gone at the end.
road() {
  file=$1 extension=$2
  start_program "$work" "$file" || exit 1
  wait_for "File Menu Options (file name):  $file"
  send Enter
  wait_for "Set Up Menu for:  $file"
  send Enter
  wait_for "Msg #24 of 240"
  screen >"$work/screens.$extension"
  send n
  wait_for "Msg #61 of 240"
  screen >>"$work/screens.$extension"
  send b
  wait_for "Insert BookMark and Quit? (y/N)"
  send y
  wait_for "File Menu Options (file name):  NEWS!.$extension"
  [ -f "$work/NEWS!.$extension" ] || fail "no NEWS!.$extension on disk: $(ls "$work")"
  [ -f "$work/NEWS\$.$extension" ] || fail "no bookmark file NEWS\$.$extension: $(ls "$work")"
  send Enter
  wait_for "Set Up Menu for:  NEWS!.$extension"
  screen | grep -qF "Find (B)ookmark:  YES" || fail "Find Bookmark is not YES on NEWS!.$extension"
  send Enter
  wait_for "Msg #118 of 240"  # the hit after the bookmarked message
  screen >>"$work/screens.$extension"
  [ -f "$work/$file" ] || fail "$file did not get its name back: $(ls "$work")"
  [ ! -e "$work/NEWS\$.$extension" ] || fail "the bookmark file NEWS\$.$extension is still there"
  # F1 adds the message to KEEPERS.TXT, kept apart for each road.
  send F1
  wait_until "[ -s '$work/KEEPERS.TXT' ]" "F1 added nothing"
  wait_until "row 25 | grep -qF ' Waiting...'" "no Waiting... after F1"
  mv "$work/KEEPERS.TXT" "$work/keepers.$extension"
  exit_by_question
}

road NEWS.MSG MSG
road NEWS.MSG.gz MSG.gz
sed 's/NEWS\.MSG\.gz/NEWS.MSG/g; s/NEWS!\.MSG\.gz/NEWS!.MSG/g' "$work/screens.MSG.gz" >"$work/screens.unpacked"
cmp -s "$work/screens.MSG" "$work/screens.unpacked" ||
  fail "the screens differ: $(diff "$work/screens.MSG" "$work/screens.unpacked" | head -20)"
cmp -s "$work/original" "$work/NEWS.MSG.gz" || fail "the compressed file's bytes changed"
cmp -s "$work/keepers.MSG" "$work/keepers.MSG.gz" || fail "F1 added otherwise from the compressed file"

# Delete, after a pass, removes the compressed file.
start_program "$work" NEWS.MSG.gz || exit 1
wait_for "File Menu Options (file name):  NEWS.MSG.gz"
send Enter
wait_for "Set Up Menu for:  NEWS.MSG.gz"
send Enter
wait_for "Msg #24 of 240"
send m
wait_for "Return to File Menu Options? (y/N)"
send y
wait_for "(D)elete File"
send d
wait_for "Are you SURE you want to DELETE NEWS.MSG.gz?  (y/N)"
send y
wait_until "! screen | grep -qF '(D)elete File'" "the menu still offers Delete"
[ ! -e "$work/NEWS.MSG.gz" ] || fail "NEWS.MSG.gz is still on disk"
[ -e "$work/NEWS.MSG" ] || fail "Delete took the plain NEWS.MSG"
exit_by_question
tmux_pane_result
