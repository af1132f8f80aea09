#!/bin/bash
# mailsift-scan on hostile download files and configurations: time and peak memory
# of each run, and that each ends with status 0 or 1 (never a crash). The files are
# generated once into WORK_DIR. See bench/README.md.
#   bench/bad_input.sh [MAILSIFT-SCAN] [WORK_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
scan=$(realpath "${1:-$root/build/src/mailsift-scan}")
work=$(realpath -m "${2:-/tmp/mailsift-bad-input}")
mb=$((1024 * 1024))
mkdir -p "$work"
cd "$work"

# One profile (extension MSG) with the given first and last markers, then the names.
config() {  # file first-marker last-marker names-file
  { printf 'MSG\r\n%s\r\n\r\n%s\r\n~~\r\n' "$2" "$3"; sed 's/$/\r/' "$4"; } >"$1"
}

# yes ends on SIGPIPE once head has its bytes: not a failure here.
set +o pipefail
[ -f random.msg ] || head -c $((100 * mb)) /dev/urandom >random.msg
[ -f longline.msg ] || { printf 'Msg #1 Tobias\r\n'; yes 'word Tobias more text' | tr -d '\n' | head -c $((100 * mb)); } >longline.msg
[ -f longline-marker.msg ] || { yes 'Msg #1 Tobias text ' | tr -d '\n' | head -c $((100 * mb)); } >longline-marker.msg
[ -f longline-nomarker.msg ] || { yes 'plain words and Tobias ' | tr -d '\n' | head -c $((100 * mb)); } >longline-nomarker.msg
[ -f cr-only.msg ] || head -c $((100 * mb)) /dev/zero | tr '\0' '\r' >cr-only.msg
# Runs of NULs, as holes: they take no disk. Two messages before a 1 GB tail of NULs;
# a sparse 2.6 GB file; NULs only.
message='Msg #1 Tobias\r\nbody\r\n * Origin: here\r\n'
[ -f nul-tail.msg ] || { printf "$message$message" >nul-tail.msg; truncate -s +1G nul-tail.msg; }
[ -f sparse.msg ] || truncate -s 2600M sparse.msg
[ -f nul100.msg ] || truncate -s $((100 * mb)) nul100.msg
[ -f nul400.msg ] || truncate -s $((400 * mb)) nul400.msg
set -o pipefail
printf 'Tobias\nMarla Quince\n' >names2.txt
seq -f 'Name%g' 1 10000 >names10000.txt
for i in 1 2 3; do printf "%01000d\n" "$i" | tr 0 "$(printf "\\$(printf %o $((64 + i)))")"; done >names1000chars.txt
config plain.dat 'Msg #' ' * Origin:' names2.txt
config empty-markers.dat '' '' names2.txt
config names10000.dat 'Msg #' ' * Origin:' names10000.txt
config long-names.dat 'Msg #' ' * Origin:' names1000chars.txt
# One name of 20 MB (letters and blanks: too long for a command line, so in the
# configuration) and 200,000 names.
[ -f name20mb.txt ] || head -c $((16 * mb)) /dev/urandom | base64 -w0 | tr -dc 'A-Za-z ' | head -c $((20 * 1000 * 1000)) >name20mb.txt
echo >>name20mb.txt
seq -f 'Name%g Surname' 1 200000 >names200000.txt
config name20mb.dat 'Msg #' ' * Origin:' name20mb.txt
config names200000.dat 'Msg #' ' * Origin:' names200000.txt
head -c $((3 * mb)) random.msg >random3.msg

run() {  # label config file extra-options...
  local label=$1 conf=$2 file=$3
  shift 3
  local status=0
  /usr/bin/time -f '%e %M' -o time.txt "$scan" -c "$conf" --count "$@" "$file" >out.txt 2>err.txt || status=$?
  read -r seconds kib <time.txt
  printf '%-44s status %d  %6.2f s  peak %6d MB  %s\n' "$label" "$status" "$seconds" $((kib / 1024)) "$(head -c 70 out.txt)"
  [ "$status" -le 1 ] || { echo "  unexpected status; stderr: $(head -c 300 err.txt)"; exit 1; }
}

run "random bytes, 100 MB" plain.dat random.msg
run "random bytes, all, empty markers" empty-markers.dat random.msg --all
run "100 MB line, no CR, first line before" plain.dat longline.msg --all
run "100 MB line, no CR, marker on it" plain.dat longline-marker.msg --all
run "100 MB line, no CR, no marker" plain.dat longline-nomarker.msg
run "100 MB line, no wrapping, marker on it" plain.dat longline-marker.msg --all --no-line-wrap
run "100 MB line, no wrapping, no marker" plain.dat longline-nomarker.msg --no-line-wrap
run "100 MB of CR only" plain.dat cr-only.msg
run "100 MB of CR only, empty markers, all" empty-markers.dat cr-only.msg --all
run "100 MB of CR only, NoEcho on, all" empty-markers.dat cr-only.msg --all --noecho on
run "two messages, then 1 GB of NULs" plain.dat nul-tail.msg
run "sparse file, 2.6 GB" plain.dat sparse.msg
run "100 MB of NULs, -j 1" plain.dat nul100.msg -j 1
run "100 MB of NULs, default jobs" plain.dat nul100.msg
run "400 MB of NULs, -j 1" plain.dat nul400.msg -j 1
run "400 MB of NULs, default jobs" plain.dat nul400.msg
run "10,000 names, random bytes" names10000.dat random.msg
run "names of 1,000 characters, random bytes" long-names.dat random.msg
run "one name of 20 MB, 3 MB of random bytes" name20mb.dat random3.msg
run "200,000 names, 3 MB of random bytes" names200000.dat random3.msg
