#!/bin/sh
# mailsift-scan --mbox on captures in code page 437, UTF-8 and code page 866, and on one
# of the date forms and labels boards wrote, read by Python's mailbox module ("python":
# the messages, their From, Subject, Date and valid addresses as expected) or also by mutt in a tmux pane ("mutt": the same number of messages with
# the same From, Subject and Date as Python reads).
# $1: python or mutt; $2: mailsift-scan; $3: the source tree.
command -v python3 >/dev/null 2>&1 || { echo "no python3: skipped"; exit 77; }
mode=$1
scan=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
source_dir=$(cd "$3" && pwd)
if [ "$mode" = mutt ]; then
  command -v tmux >/dev/null 2>&1 || { echo "no tmux: skipped"; exit 77; }
  command -v mutt >/dev/null 2>&1 || { echo "no mutt: skipped"; exit 77; }
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/mailsift-mbox-XXXXXX") || exit 1
socket="$work/tmux.socket"
trap 'tmux -S "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
export PYTHONIOENCODING=utf-8 LANG=C.UTF-8 LC_ALL=C.UTF-8

languages="$source_dir/examples/languages"
cp "$source_dir/tests/batch/mbox/CP437.MSG" "$source_dir/tests/batch/mbox/DATES.MSG" "$languages/GERMAN.MSG" "$work/"
cp "$languages/RUSSIAN.866" "$work/RUSSIAN.MSG"
# The message without a date of its own takes the capture's modification time.
touch -d "1991-12-31 23:59:00 UTC" "$work/CP437.MSG" "$work/DATES.MSG"
cd "$work" || exit 1

# Writes $1.mbox from capture $1 (options after it), and Python's reading of it to $1.python.
export_and_read() {
  capture=$1
  shift
  "$scan" -c "$languages/MAILSIFT.DAT" --mbox --all "$@" "$capture" >"$capture.mbox" 2>"$capture.err" ||
    fail "$capture: mailsift-scan exited $?: $(cat "$capture.err")"
  python3 "$source_dir/tests/batch/mbox_read.py" "$capture.mbox" >"$capture.python" 2>&1 ||
    fail "$capture: Python did not read the mbox: $(cat "$capture.python")"
}
export_and_read CP437.MSG
export_and_read GERMAN.MSG
export_and_read DATES.MSG
export_and_read RUSSIAN.MSG --encoding cp866

if [ "$mode" = python ]; then
  cat >expected <<'END'
Ottis Crane|Café news ░▒▓|1991-12-05 14:22|CP437.MSG at byte 1|10 lines|Ottis.Crane@p0.f56.n234.z1.fidonet.org
Björn Åberg|Re: Café news|1991-12-05 14:22|CP437.MSG at byte 259|8 lines|Bjorn.Aberg@p0.f9.n234.z1.fidonet.org
Rufus Delacroix|Swap meet|1991-12-13 09:00|CP437.MSG at byte 454|6 lines|Rufus.Delacroix@p0.f56.n234.z1.fidonet.org
||1991-12-31 23:59|CP437.MSG at byte 619|4 lines|
Sid Kettle|Holiday hours|1991-12-24 18:30|CP437.MSG at byte 726|6 lines|Sid.Kettle@p0.f56.n234.z1.fidonet.org
messages 5
Jürgen Weiß|Größe der Nachrichtenbasis|1991-11-03 19:04|GERMAN.MSG at byte 1|9 lines|Jurgen.Weiss@p0.f1.n244.z2.fidonet.org
Bodo Krämer|Wellenlängen|1991-11-04 08:15|GERMAN.MSG at byte 297|10 lines|Bodo.Kramer@p0.f1.n244.z2.fidonet.org
END
  # The date forms boards wrote, and labels as they wrote them; no year made up.
  cat >expected.dates <<'END'
Ann Smith|A date as ctime writes it|1991-07-14 15:44|DATES.MSG at byte 1|7 lines|Ann.Smith@p0.f567.n234.z1.fidonet.org
Bob Jones|The time before a weekday|1989-11-11 20:09|DATES.MSG at byte 168|7 lines|Bob.Jones@p7.f1.n240.z2.fidonet.org
Crusader {Level 50}|Misc. Systems|1988-01-12 14:17|DATES.MSG at byte 320|8 lines|Crusader.Level.50@mailsift.invalid
Dee Vance|The time first|1995-09-08 13:01|DATES.MSG at byte 473|6 lines|Dee.Vance@p0.f56.n234.z1.fidonet.org
Eve Archer|No year written|[Sun Mar 23 11:44:57 Am]|DATES.MSG at byte 641|7 lines|Eve.Archer@p0.f567.n234.z1.fidonet.org
Fay Okafor|Month first|1991-12-13 09:00|DATES.MSG at byte 787|6 lines|Fay.Okafor@p0.f567.n234.z1.fidonet.org
||1991-12-31 23:59|DATES.MSG at byte 931|4 lines|
messages 7
END
  cat CP437.MSG.python >got
  head -2 GERMAN.MSG.python >>got
  # The names and subjects of code page 866, every message dated by itself.
  printf 'Иван Соколов|Москва на связи|1993-09-21 23:12\nmessages 4\n' >expected.ru
  { head -1 RUSSIAN.MSG.python | cut -d'|' -f1-3; tail -1 RUSSIAN.MSG.python; } >got.ru
  diff expected got || fail "Python read other headers than expected"
  diff expected.dates DATES.MSG.python || fail "Python read other dates than expected"
  diff expected.ru got.ru || fail "Python read other headers of code page 866 than expected"
  [ "$(cut -d'|' -f3 RUSSIAN.MSG.python | grep -c '^1993-09-2')" = 4 ] || fail "code page 866: not every date read"
  grep -q '^>From the sysop: the board moves' CP437.MSG.mbox || fail "a body line beginning From was not quoted"
  grep -q '^>>From the last meeting' CP437.MSG.mbox || fail "a body line beginning >From was not quoted once more"
  if LC_ALL=C grep -q "$(printf '\033')" CP437.MSG.mbox; then fail "an ESC went into the mbox"; fi
else
  # mutt's index, one line a message in the file's order; the count from its status line.
  printf '%s\n' "set folder=$work" "set charset=utf-8" "set sort=mailbox-order" "set mbox_type=mbox" \
    'set index_format="@%C|%F|%s|%{%Y-%m-%d %H:%M}"' >muttrc
  # Each mbox in a session of its own, all on one server kept until the end.
  session=0
  for capture in CP437.MSG DATES.MSG GERMAN.MSG RUSSIAN.MSG; do
    session=$((session + 1))
    tmux -S "$socket" -f /dev/null new-session -d -s "m$session" -x 200 -y 40 \
      "HOME='$work' LANG=C.UTF-8 mutt -n -R -F '$work/muttrc' -f '$work/$capture.mbox'" ||
      { fail "tmux did not start"; continue; }
    for _ in $(seq 50); do
      tmux -S "$socket" capture-pane -p -t "m$session" >"$capture.pane" 2>/dev/null
      grep -q 'Msgs:' "$capture.pane" && break
      sleep 0.1
    done
    count=$(sed -n 's/.*\[Msgs:\([0-9]*\).*/\1/p' "$capture.pane")
    # Where a message has no From header mutt names the sender of its From line.
    sed -n '/^@/{s/ *$//; s/^@[0-9]*|//; s/^mailsift-scan|/|/; p}' "$capture.pane" >"$capture.mutt"
    # Where a message has no Date mutt dates it by its From line: the capture's time.
    cut -d'|' -f1-3 "$capture.python" | grep -v '^messages ' | sed 's/|\[[^]]*\]$/|1991-12-31 23:59/' >"$capture.expected"
    diff "$capture.expected" "$capture.mutt" || { fail "$capture: mutt read other headers than Python"; cat "$capture.pane"; }
    [ "messages $count" = "$(tail -1 "$capture.python")" ] ||
      fail "$capture: mutt counts $count messages, Python $(tail -1 "$capture.python")"
  done
fi
[ "$failures" -eq 0 ] && echo passed
[ "$failures" -eq 0 ]
