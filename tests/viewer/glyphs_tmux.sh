#!/bin/sh
# A UTF-8 capture read in an 80x25 tmux pane: "—", "✓", "Ω" and Cyrillic show as
# themselves, one cell each, and a special search typed in Cyrillic after I finds its
# word and highlights it. Then the same text in code page 866, read by --encoding
# cp866: a Cyrillic name of the UTF-8 configuration found and highlighted there.
# Usage: glyphs_tmux.sh PATH-TO-MAILSIFT. Exits 77 (skipped) without tmux or the
# program.
set -u
program=${1:-}
. "$(dirname "$0")/../tmux_pane.sh"
tmux_pane_setup glyphs
stop_when_missing=1

printf 'msg\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\nNobody Here\r\n' >"$work/MAILSIFT.DAT"
{
  printf 'Msg #1 of 2\r\nFrom: Ivan\r\n\r\nnothing to find here\r\n * Origin: Test\r\n'
  printf 'Msg #2 of 2\r\nFrom: Ivan\r\n\r\n'
  printf '\342\200\224 \342\234\223 \316\251 | \320\237\321\200\320\270\320\262\320\265\321\202, '
  printf '\320\226\321\203\320\272 \320\266\320\264\321\221\321\202 |\r\n * Origin: Test\r\n'
} >"$work/GLYPHS.MSG"

start_program "$work" GLYPHS.MSG || exit 1
wait_for "<Enter> for SET-UP"
send Enter
wait_for "Set Up Menu for:  GLYPHS.MSG"
send i
send -l 'Жук'
send Enter
wait_for "(I)nput Special Search:  Жук"
send Enter
wait_for "Msg #2 of 2"
# One cell a character: the closing bar stands where 28 cells put it.
line=$(screen | grep -F "— ✓ Ω")
[ "$line" = "— ✓ Ω | Привет, Жук ждёт |" ] || fail "the characters are not shown as themselves: '$line'"
# The hit in attributes of its own: a change of them right before and right after it.
esc=$(printf '\033')
highlighted() {  # the word $1 on the row holding $2
  t capture-pane -e -p -t t | grep -F "$2" | grep -q "${esc}\[[0-9;]*m$1\(${esc}\[[0-9;]*m\)\{1,\}[ ,.|]"
}
highlighted Жук Привет || fail "the hit is not highlighted: $(t capture-pane -e -p -t t | grep -F "Привет" | od -c | head -5)"
exit_by_question

# Code page 866 has no check mark or omega: the same text with the characters it has.
command -v iconv >/dev/null 2>&1 || { echo "no iconv: the code page part skipped"; tmux_pane_result; }
printf 'msg\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\nМосква\r\n' >"$work/MAILSIFT.DAT"
printf 'Msg #1 of 1\r\nFrom: Иван Петров\r\n\r\nВ Москве тепло. Москва ■ столица.\r\n * Origin: Test\r\n' |
  iconv -f UTF-8 -t CP866 >"$work/RUSSIAN.MSG" || fail "iconv could not write code page 866"
start_program "$work" --encoding cp866 RUSSIAN.MSG || exit 1
wait_for "<Enter> for SET-UP"
send Enter
wait_for "Set Up Menu for:  RUSSIAN.MSG"
send Enter
wait_for "Msg #1 of 1"
screen | grep -qF "В Москве тепло. Москва ■ столица." || fail "code page 866 is not shown as itself: $(screen | sed -n 3p)"
highlighted Москва столица || fail "the name is not highlighted in code page 866: $(t capture-pane -e -p -t t | grep -F столица)"
t capture-pane -e -p -t t | grep -F столица | grep -q "${esc}\[[0-9;]*mМоскве" && fail "Москве was taken for the name"
exit_by_question
tmux_pane_result
