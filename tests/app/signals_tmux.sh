#!/bin/sh
# Signals to the built program in an 80x25 tmux pane, on copies of the examples.
# Ctrl-C is the Esc of each screen: the exit question on the file menu, the set-up
# menu and the message screen; back to the file menu from the picker and to the
# set-up menu from its help; during a print it is taken once lp is done, and lp does
# not get it. SIGTERM, SIGHUP, SIGQUIT and every other signal whose default ends a
# program (SIGUSR1, SIGALRM, a real-time one, ...) end it with 128 + the signal's
# number and the terminal as it was (the normal screen, the cursor, keypad mode off,
# canonical mode and echo), and a hung lp goes with the program; SIGPIPE and SIGXFSZ
# end nothing.
# Usage: signals_tmux.sh PATH-TO-MAILSIFT EXAMPLES-DIR. Exits 77 (skipped) without
# tmux or the program.
set -u
program=${1:-}
examples=${2:-}
[ -f "$examples/MAILSIFT.DAT" ] || { echo "no examples at '$examples': skipped"; exit 77; }
. "$(dirname "$0")/../tmux_pane.sh"
tmux_pane_setup signals
cp "$examples"/* "$work/"
mkdir "$work/bin"
cp "$(dirname "$0")/../support/fake_lp.sh" "$work/bin/lp"
chmod +x "$work/bin/lp"
lp_pids="$work/lp.pids"
trap 'tmux -S "$socket" kill-server 2>/dev/null; [ -s "$lp_pids" ] && kill $(cat "$lp_pids") 2>/dev/null; rm -rf "$work"' EXIT

# The program in a pane that stays once it ends, with the terminal's modes written to
# $work/stty afterwards. The pane's shell shares the program's process group, so it
# catches the Ctrl-C typed to the program (the program itself starts with the default).
start_kept() {
  rm -f "$work/status" "$work/stty" "$work/.stderr" "$lp_pids"
  new_session "trap : INT; cd '$work' && PATH='$work/bin':\$PATH FAKE_LP_PIDS='$lp_pids' ${launch_env:-} '$program' 2>'$work/.stderr';
     echo \$? >'$work/status'; stty -a >'$work/stty'; sleep 600" ||
    { fail "tmux did not start"; return 1; }
}
# L, the first file, Enter.
to_set_up_menu() {
  send l
  wait_for "Select File and Press <ENTER>" || return 1
  send Enter
  wait_for "<Enter> for SET-UP" || return 1
  send Enter
  wait_for "Set Up Menu for:"
}
on_file_menu() { wait_for "(L)ist File Names in:  (default directory)"; }
# Ctrl-C, then the exit question, answered no: still running.
interrupt_asks() {
  send C-c
  wait_for "Are you SURE you want to exit MAILSIFT? (y/N)" || return 1
  send n
  pause 0.3
  [ ! -s "$work/status" ] || fail "ended on Ctrl-C, n ($1): status $(cat "$work/status")"
}

# lp takes two seconds to print: a Ctrl-C meanwhile is the Esc after it.
launch_env="FAKE_LP_TAKES=hang FAKE_LP_HANG_SECONDS=2"
start_kept || exit 1
on_file_menu || exit 1
interrupt_asks "file menu"
on_file_menu
send l
wait_for "Select File and Press <ENTER>"
send C-c
# The file menu's rows stand beside the picker: wait for the picker to go.
wait_until "! screen | grep -qF 'Select File and Press <ENTER>'" "Ctrl-C left the picker up"
on_file_menu
to_set_up_menu
send h
wait_until "! screen | grep -qF 'Set Up Menu for:'" "H on the set-up menu showed no help"
send C-c
wait_for "Set Up Menu for:"
interrupt_asks "set-up menu"
wait_for "Set Up Menu for:"
send Enter
wait_for "MS ="
interrupt_asks "message screen"
send p
wait_until "[ -s '$lp_pids' ]" "lp never started"
send C-c
wait_for "Are you SURE you want to exit MAILSIFT? (y/N)"
screen | grep -qF "Error" && fail "the print failed: $(row 25)"
send y
s=$(status)
[ "$s" = 0 ] || fail "exit status $s after Ctrl-C, y; expected 0"
launch_env=""

# After the program ended by signal $1 (number $2): its status, and the terminal as
# it was: canonical mode and echo, the normal screen, the cursor shown, keypad mode off.
terminal_as_before() {
  s=$(status)
  [ "$s" = $((128 + $2)) ] || fail "SIG$1: exit status $s, expected $((128 + $2))"
  wait_until "[ -s '$work/stty' ]" "no stty after SIG$1"
  grep -qE '(^| )icanon( |$)' "$work/stty" && grep -qE '(^| )echo( |$)' "$work/stty" ||
    fail "SIG$1 left the terminal raw: $(grep -oE '[-]?(icanon|echo) ' "$work/stty" | tr '\n' ' ')"
  [ "$(t display -p -t t '#{alternate_on}#{cursor_flag}#{keypad_flag}')" = 010 ] ||
    fail "SIG$1: alternate screen, cursor shown, keypad mode: $(t display -p -t t '#{alternate_on} #{cursor_flag} #{keypad_flag}')"
}
# The program's process in the pane.
program_pid() { ps -o pid= --ppid "$(t display -p -t t '#{pane_pid}')" | head -1 | tr -d ' '; }
# On the message screen, started afresh.
on_message_screen() {
  start_kept || return 1
  on_file_menu || return 1
  to_set_up_menu || return 1
  send Enter
  wait_for "MS ="
}

# Ends by signal $1 (number $2) on the message screen with lp hung; the terminal and
# lp afterwards.
end_by() {
  launch_env="FAKE_LP_TAKES=hang FAKE_LP_HANG_SECONDS=60"
  on_message_screen || return 1
  launch_env=""
  send p
  wait_until "[ -s '$lp_pids' ]" "lp never started ($1)" || return 1
  pid=$(program_pid)
  [ -n "$pid" ] || { fail "no program to signal ($1)"; return 1; }
  kill -s "$1" "$pid"
  terminal_as_before "$1" "$2"
  lp=$(cat "$lp_pids")
  wait_until "! kill -0 $lp 2>/dev/null" "SIG$1 left lp ($lp) running"
}
end_by TERM 15
end_by HUP 1
end_by QUIT 3

# Every other signal whose default ends a program: named $1, number $2.
end_plain() {
  on_message_screen || return 1
  pid=$(program_pid)
  [ -n "$pid" ] || { fail "no program to signal ($1)"; return 1; }
  kill -"$2" "$pid"
  terminal_as_before "$1" "$2"
}
end_plain USR1 10
end_plain USR2 12
end_plain ALRM 14
end_plain XCPU 24
end_plain VTALRM 26
end_plain PROF 27
end_plain RTMIN+2 36

# SIGPIPE and SIGXFSZ end nothing: a write that fails says so.
on_message_screen
pid=$(program_pid)
kill -PIPE "$pid"
kill -XFSZ "$pid"
pause 0.5
[ ! -s "$work/status" ] || fail "SIGPIPE or SIGXFSZ ended the program: status $(cat "$work/status")"
exit_by_question

tmux_pane_result
