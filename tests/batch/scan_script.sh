# Shared by the shell tests of mailsift-scan (POSIX sh, sourced with the test's
# arguments): $scan and $examples from them, a scratch directory $work with a place
# $work/small for a small tmpfs, both gone at the end, and the count of $failures.
set -u
scan=$1
examples=$2
work=$(mktemp -d)
trap 'umount "$work/small" 2>/dev/null; rm -rf "$work"' EXIT
mkdir "$work/small"
failures=0

# Mounts a tmpfs of 8 KiB on $work/small; false when it cannot (not root).
small_file_system() { mount -t tmpfs -o size=8k tmpfs "$work/small" 2>/dev/null; }
