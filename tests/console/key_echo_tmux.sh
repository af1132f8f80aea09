#!/bin/sh
# Runs key_echo in a detached 80x25 tmux session (TERM tmux-256color), presses keys
# through tmux and reads their names back from the pane; then shrinks the window for
# the size notice and grows it back. Exits 77 (skipped) without tmux.
set -u
program=${1:?usage: key_echo_tmux.sh path/to/key_echo}
# For the scale of the waits (MAILSIFT_TMUX_SCALE) and pause.
. "$(dirname "$0")/../tmux_pane.sh"

if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed: skipped"
  exit 77
fi
if ! infocmp tmux-256color >/dev/null 2>&1; then
  echo "no terminfo entry for tmux-256color: skipped"
  exit 77
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/mailsift-keys-XXXXXX") || exit 1
session=keys
t() { tmux -S "$dir/socket" -f /dev/null "$@"; }
cleanup() {
  t kill-server >/dev/null 2>&1
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "FAIL: $*"
  echo "--- pane:"
  cat "$dir/pane" 2>/dev/null
  exit 1
}

capture() { t capture-pane -p -t "$session" >"$dir/pane" 2>/dev/null; }

# Polls the pane for up to 5 s (times the scale) until it shows (or, with "gone", no
# longer shows) a text.
waitFor() {
  text=$1
  want=${2:-shown}
  i=0
  while [ "$i" -lt $((50 * scale)) ]; do
    if capture; then
      if grep -qF -- "$text" "$dir/pane"; then
        [ "$want" = shown ] && return 0
      else
        [ "$want" = gone ] && return 0
      fi
    fi
    sleep 0.1
    i=$((i + 1))
  done
  fail "timed out waiting until the pane has $want: $text"
}

# Keys one by one, so that the lone Escape is not taken for the start of a sequence.
press() {
  for key in "$@"; do
    t send-keys -t "$session" "$key" || fail "send-keys $key"
    pause 0.2
  done
}

# The sleep keeps the pane, and any error the program wrote, until the check ends.
t new-session -d -s "$session" -x 80 -y 25 \
  "env TERM=tmux-256color LANG=C.UTF-8 '$program'; sleep $((60 * scale))" || fail "tmux did not start"

waitFor "key_echo: press keys"
grep -qF "╔══╗ key_echo" "$dir/pane" || fail "the box characters are not shown as Unicode"

press F1 M-F1 NPage Up BTab M-w á Escape
waitFor "key Esc"
keys=$(grep -o "^key [^ ]*" "$dir/pane" | cut -d" " -f2 | tr "\n" " ")
expected="F1 Alt+F1 PgDn Up Shift+Tab Alt+'w' U+00E1 Esc "
[ "$keys" = "$expected" ] || fail "keys '$keys', expected '$expected'"

t resize-window -t "$session" -x 60 -y 20 || fail "resize-window"
waitFor "MAILSIFT needs a terminal of at least 80x25"
t resize-window -t "$session" -x 100 -y 30 || fail "resize-window"
waitFor "╔══╗ key_echo"
press Down
waitFor "key Down"

press q
waitFor "key_echo: press keys" gone
echo "key_echo under tmux: ok"
