# Shared by the runs of the built program in an 80x25 tmux pane: a scratch directory,
# a tmux server of its own, starting the program and reading the pane. Sourced (POSIX
# sh) by scripts that have set `program` to the program's path.
#
# MAILSIFT_TMUX_SCALE (a whole number, default 1) multiplies every wait and time limit,
# for slow machines and sanitizer builds.

scale=${MAILSIFT_TMUX_SCALE:-1}
case "$scale" in
  '' | *[!0-9]* | 0) echo "MAILSIFT_TMUX_SCALE must be a whole number above 0, not '$scale'"; exit 1 ;;
esac

# Sleeps $1 seconds (a decimal) times the scale.
pause() { sleep "$(awk -v s="$1" -v k="$scale" 'BEGIN { print s * k }')"; }

# Skips (77) without tmux or the program, and makes $program an absolute path; makes $work (under $TMPDIR, or /tmp), the
# server's socket in it, and the clean-up that removes both.
# $1: a short name for the scratch directory.
tmux_pane_setup() {
  command -v tmux >/dev/null 2>&1 || { echo "no tmux: skipped"; exit 77; }
  [ -n "$program" ] && [ -x "$program" ] || { echo "no program at '$program': skipped"; exit 77; }
  # Absolute: the panes start in directories of the scripts' choosing.
  program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
  work=$(mktemp -d "${TMPDIR:-/tmp}/mailsift-$1-XXXXXX") || exit 1
  socket="$work/tmux.socket"
  trap 'tmux -S "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
  trap 'exit 1' INT TERM HUP
  printf 'set -g status off\n' >"$work/tmux.conf"
  failures=0
}

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The tmux of the program's own server.
t() { tmux -S "$socket" "$@"; }

# A fresh server with session t running the command $1, 80x25. The server killed
# just before may still be going away, and a new session then fails: tried again a
# few times before it counts as a failure.
new_session() {
  for _ in 1 2 3 4 5; do
    t kill-server 2>/dev/null
    t -f "$work/tmux.conf" new-session -d -s t -x 80 -y 25 "$1" 2>/dev/null && return 0
    pause 0.2
  done
  return 1
}

# Starts the program in directory $1 as the only pane of a fresh session, with the
# arguments after $1 (none holding a single quote) and the variable settings in
# $launch_env when set; its exit status goes to $work/status, its stderr to
# $work/.stderr (shown when the script fails; a dot file, as some scripts list $work).
start_program() {
  directory=$1
  shift
  arguments=""
  for a in "$@"; do arguments="$arguments '$a'"; done
  rm -f "$work/status" "$work/.stderr"
  new_session "cd '$directory' && ${launch_env:-} '$program'$arguments 2>'$work/.stderr'; echo \$? >'$work/status'" ||
    { fail "tmux did not start"; return 1; }
}

screen() { t capture-pane -p -t t | sed 's/ *$//'; }
row() { screen | sed -n "${1}p"; }
send() { t send-keys -t t "$@"; }

# Waits up to five seconds (times the scale) for the pane to show the text $1;
# otherwise fails, shows the pane, and ends the script when `stop_when_missing` is 1.
wait_for() {
  for _ in $(seq $((50 * scale))); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "never showed: $1"
  screen
  [ "${stop_when_missing:-0}" = 1 ] && exit 1
  return 1
}

# Waits up to five seconds (times the scale) for the shell command $1 to succeed;
# otherwise fails with the text $2 and ends the script when `stop_when_missing` is 1.
wait_until() {
  for _ in $(seq $((50 * scale))); do
    eval "$1" && return 0
    sleep 0.1
  done
  fail "$2"
  [ "${stop_when_missing:-0}" = 1 ] && exit 1
  return 1
}

# The exit status once the program has ended (waiting up to three seconds times the
# scale), or "running".
status() {
  for _ in $(seq $((30 * scale))); do
    [ -s "$work/status" ] && { cat "$work/status"; return; }
    sleep 0.1
  done
  echo running
}

# Esc, y: the exit question ends the program, with status 0.
exit_by_question() {
  send Escape
  wait_for "Are you SURE you want to exit MAILSIFT? (y/N)"
  send y
  s=$(status)
  [ "$s" = 0 ] || fail "exit status $s, expected 0"
}

# The end of a script: "passed" and status 0 when nothing failed.
tmux_pane_result() {
  [ "$failures" -ne 0 ] && [ -s "$work/.stderr" ] && { echo "the program's stderr:"; cat "$work/.stderr"; }
  [ "$failures" -eq 0 ] && echo "passed"
  [ "$failures" -eq 0 ]
}
