#!/bin/sh
# The Debian package: built by CPack from the build directory, its dependencies read
# back, unpacked into a fresh root, and the installed mailsift started in an 80x25
# tmux pane on the installed examples until it shows a message; without a
# configuration it names the installed example.
# Usage: package_test.sh BUILD-DIR. Exits 77 (skipped) without cpack, dpkg-deb or tmux.
set -u
build=${1:?usage: package_test.sh BUILD-DIR}
for tool in cpack dpkg-deb; do
  command -v "$tool" >/dev/null 2>&1 || { echo "no $tool: skipped"; exit 77; }
done
program=/bin/true  # replaced below, once the package is unpacked
. "$(dirname "$0")/../tmux_pane.sh"
tmux_pane_setup package
stop_when_missing=1

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$(ls "$work"/pkg/mailsift_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { cat "$work/cpack.log"; echo "FAIL: no .deb in $work/pkg"; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libncursesw6 libasound2; do
  echo "$depends" | grep -q "\\b$library\\b" || fail "Depends lacks $library: $depends"
done

root="$work/root"
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x"; exit 1; }
for f in usr/bin/mailsift usr/bin/mailsift-scan usr/share/doc/mailsift/copyright \
         usr/share/doc/mailsift/examples/MAILSIFT.DAT; do
  [ -e "$root/$f" ] || fail "not installed: /$f"
done
for page in "$(dirname "$0")"/../../man/*.[1-9]; do
  [ -e "$page" ] || continue
  name=$(basename "$page")
  installed="$root/usr/share/man/man${name##*.}/$name.gz"
  [ -f "$installed" ] || fail "manual page not installed compressed: $name.gz"
  gzip -dc "$installed" | cmp -s - "$page" || fail "manual page $name.gz is not the page itself"
done
# The licence once, under the name Debian looks for.
[ ! -e "$root/usr/share/doc/mailsift/LICENSE" ] || fail "the licence is installed twice"
# The examples of the source tree by name, nothing a run left beside them.
source=$(cd "$(dirname "$0")/../.." && pwd)
if git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
  tracked=$(git -C "$source" ls-files examples | sed 's|^examples/||' | sort | tr '\n' ' ')
  shipped=$(cd "$root/usr/share/doc/mailsift/examples" && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ')
  [ "$tracked" = "$shipped" ] || fail "examples shipped: $shipped; tracked: $tracked"
fi
maintainer=$(dpkg-deb -f "$deb" Maintainer)
case "$maintainer" in *@localhost*) fail "Maintainer $maintainer" ;; esac

program="$root/usr/bin/mailsift"
"$program" --version | grep -q "^mailsift " || fail "--version of the installed program"
start_program "$root/usr/share/doc/mailsift/examples" || exit 1
wait_for "(L)ist File Names in:  (default directory)"
send l
wait_for "Select File and Press <ENTER>"
send Enter
wait_for "<Enter> for SET-UP"
send Enter
wait_for "Set Up Menu for:"
send Enter
wait_for "Msg #"
exit_by_question

# Started where there is no configuration, it points at the installed example.
mkdir "$work/empty"
start_program "$work/empty" || exit 1
wait_for "Press Esc key to exit..."
send Escape
s=$(status)
[ "$s" = 1 ] || fail "missing configuration: exit status $s, expected 1"
grep -qF "an example configuration is $root/usr/share/doc/mailsift/examples/MAILSIFT.DAT" "$work/.stderr" ||
  fail "missing configuration: stderr '$(cat "$work/.stderr")'"
tmux_pane_result
