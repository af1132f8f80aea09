#!/bin/sh
# The numeric keypad in an 80x25 tmux pane under the terminal types people use
# (tmux sends the keypad's application codes, ESC O r for keypad 2, once the program
# has turned that mode on; without it, the digits): in the picker keypad 2 and 8 move
# the bar and keypad Enter picks; on the message screen keypad 6 and 4 page on and
# back, and keypad 2 shows the next message.
# Usage: keypad_tmux.sh PATH-TO-MAILSIFT. Exits 77 (skipped) without tmux or the program.
set -u
program=${1:-}
. "$(dirname "$0")/../tmux_pane.sh"
tmux_pane_setup keypad

name="Zebulon Quackenbush"
printf 'MSG\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\n%s\r\n' "$name" >"$work/MAILSIFT.DAT"
{
  printf 'Msg #1 FIRST\r\nFrom: %s\r\nTo: All\r\n\r\n' "$name"
  for i in $(seq 1 60); do printf 'first message, body line %d\r\n' "$i"; done
  printf ' * Origin: Test (1:1/1)\r\nMsg #2 SECOND\r\nFrom: %s\r\n\r\nthe second one\r\n * Origin: Test\r\n' "$name"
} >"$work/B.MSG"
cp "$work/B.MSG" "$work/A.MSG"
cp "$work/B.MSG" "$work/C.MSG"

for term in xterm-256color rxvt-unicode screen-256color tmux-256color linux; do
  infocmp "$term" >/dev/null 2>&1 || { fail "no terminfo entry for $term"; continue; }
  launch_env="TERM=$term" start_program "$work" || continue
  wait_for "(L)ist File Names in:" || continue
  # A, B, C listed: down twice, up once, and keypad Enter picks B. Outside application
  # mode (linux has none) tmux sends the keypad's Enter as LF, Ctrl+Enter on a PC,
  # where the Linux console sends CR: there the Enter key.
  enter=KPEnter
  [ "$term" = linux ] && enter=Enter
  send l
  wait_for "C        MSG" || continue
  for key in KP2 KP2 KP8 $enter; do
    send "$key"
    pause 0.1
  done
  wait_for "File Menu Options (file name):  B.MSG" || { fail "$term: the picker's keypad"; continue; }
  send Enter
  wait_for "Set Up Menu for:" || continue
  send Enter
  wait_for "Msg #1 FIRST" || continue
  wait_for "Pg 1 of 3" || continue
  send KP6
  wait_for "Pg 2 of 3" || { fail "$term: keypad 6 did not page on"; continue; }
  send KP4
  wait_for "Pg 1 of 3" || { fail "$term: keypad 4 did not page back"; continue; }
  send KP2
  wait_for "Msg #2 SECOND" || { fail "$term: keypad 2 did not show the next message"; continue; }
  exit_by_question
done

tmux_pane_result
