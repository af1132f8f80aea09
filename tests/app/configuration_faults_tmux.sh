#!/bin/sh
# The configuration failing to be read, in the built program in an 80x25 tmux pane
# with the fault library preloaded: refused at open (EACCES, as for a file of mode
# 000), and an I/O error on its first and on its second read. Each shows the error's
# message on row 25; Enter ends the program with status 1 and a line on stderr that
# names the file and the reason.
# Usage: configuration_faults_tmux.sh PATH-TO-MAILSIFT EXAMPLES-DIR FAULT-LIBRARY.
# Exits 77 (skipped) without tmux, the program or the library.
set -u
program=${1:-}
examples=${2:-}
library=${3:-}
[ -f "$examples/MAILSIFT.DAT" ] || { echo "no examples at '$examples': skipped"; exit 77; }
[ -f "$library" ] || { echo "no fault library at '$library': skipped"; exit 77; }
. "$(dirname "$0")/../tmux_pane.sh"
tmux_pane_setup configfaults
cp "$examples/MAILSIFT.DAT" "$work/"

# $1: what fails (for the messages); $2: the text on row 25; $3: the reason on
# stderr; then the fault library's settings.
unreadable() {
  what=$1 shown=$2 reason=$3
  shift 3
  # A sanitized build checks that its runtime comes first; the fault library goes before it.
  asan="ASAN_OPTIONS='${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0'"
  launch_env="LD_PRELOAD='$library' $asan FAULT_PATH=MAILSIFT.DAT $*" start_program "$work" || return
  wait_for "$shown" || return
  send Enter
  s=$(status)
  [ "$s" = 1 ] || fail "$what: exit status $s, expected 1"
  expected="mailsift: $(cd "$work" && pwd -P)/MAILSIFT.DAT: cannot be read: $reason"
  [ "$(cat "$work/.stderr")" = "$expected" ] || fail "$what: stderr '$(cat "$work/.stderr")', expected '$expected'"
}

unreadable "open refused" "WRITE PROTECTED" "Permission denied" FAULT_CALL=open FAULT_ERRNO=13
unreadable "first read" "I/O Error" "Input/output error" FAULT_CALL=read FAULT_ERRNO=5
unreadable "second read" "I/O Error" "Input/output error" FAULT_CALL=read FAULT_ERRNO=5 FAULT_SKIP=1

tmux_pane_result
