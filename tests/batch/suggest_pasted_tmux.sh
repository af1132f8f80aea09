#!/bin/sh
# The first block mailsift-scan --suggest proposes, pasted as it is into MAILSIFT.DAT,
# read by mailsift in an 80x25 tmux pane: picked with L and read with no option, a
# pass gives the messages the proposal claims (MS on row 25 at the last message).
# On the format examples with CR LF and with LF line ends, HEADERS.CAP with an area
# banner and in UTF-8, and a board whose areas are named on each message's first line.
# Usage: suggest_pasted_tmux.sh PATH-TO-MAILSIFT PATH-TO-MAILSIFT-SCAN FORMATS-DIR.
# Exits 77 (skipped) without tmux or without the programs.
set -u
program=${1:-}
scan=${2:-}
formats=${3:-}
[ -x "$scan" ] || { echo "no mailsift-scan at '$scan': skipped"; exit 77; }
. "$(dirname "$0")/../tmux_pane.sh"
tmux_pane_setup suggest

captures="$work/captures"
mkdir "$captures"
for f in ORIGIN.MSG HEADERS.CAP SEPARATOR.BBS TELNET.LOG; do
  tr -d '\r' <"$formats/$f" >"$captures/LF$f"
  sed 's/$/\r/' "$captures/LF$f" >"$captures/CR$f"
done
# In UTF-8, its block says so on line 3.
iconv -f CP437 -t UTF-8 "$formats/HEADERS.CAP" >"$captures/UTF8.CAP" || { fail "iconv"; exit 1; }
awk '/^From    :/ && ++n == 16 { printf "< New scan: area 5 (Swap Shop) >\r\n\r\n" } { print }' \
  "$formats/HEADERS.CAP" >"$captures/BANNER.CAP"
n=0
for area in "[0] General Mail" "[0] General Mail" "[4] Phone Phreaking" "[A] Data Encryption" "[X] Warez" "[X] Warez"; do
  for sender in PHANTASM T-FORCE; do
    n=$((n + 1))
    printf '%s Msg # - %d\r\nTo      : ALL\r\nFrom    : %s\r\nSubject : uploads\r\n' "$area" $((2660 + n)) $sender
    printf 'Time    : 6:06:57 PM  09/08/1995\r\nPick J from the main menu.\r\n%s\r\n\r\n' "- $sender"
  done
done >"$captures/AREAS.CAP"

for capture in "$captures"/*; do
  name=$(basename "$capture")
  dir="$work/$name.run"
  mkdir "$dir"
  cp "$capture" "$dir/"
  # The block: the four lines after the proposal's heading; the figure it claims.
  proposals=$("$scan" --suggest "$capture")
  printf '%s\n' "$proposals" | sed -n 2,5p >"$dir/MAILSIFT.DAT"
  printf '~~\nNobody\n' >>"$dir/MAILSIFT.DAT"
  claimed=$(printf '%s\n' "$proposals" | sed -n 6p | sed 's/^ *\([0-9]*\) messages.*/\1/')
  start_program "$dir" || continue
  wait_for "(L)ist File Names in:" || continue
  send l
  wait_for "Select File and Press <ENTER>" || continue
  send Enter
  wait_for "<Enter> for SET-UP" || continue
  send Enter
  wait_for "Set Up Menu for:" || continue
  send Enter
  if wait_for "Last Message"; then
    row 25 | grep -q "MS = $claimed " || fail "$name: the proposal claims $claimed messages, mailsift read: $(row 25)"
  fi
  exit_by_question
done
tmux_pane_result
