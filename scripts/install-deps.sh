#!/bin/sh
# Installs the Debian packages one set needs, only those missing:
#   install-deps.sh run    what building and running the programs needs
#   install-deps.sh test   that, and what the tests, benchmarks and package test need
# As root it installs them with apt-get; otherwise it names what is missing and the
# command to run, and fails.
set -eu
run_packages="cmake ninja-build g++ pkg-config libncurses-dev libasound2-dev libunistring-dev zlib1g-dev libbz2-dev liblzma-dev libzstd-dev"
# ncurses-term: the tmux-256color, screen-256color and rxvt-unicode entries the key
# tests drive; dpkg-dev: the .deb's library dependencies (dpkg-shlibdeps); mandoc: the
# manual pages' lint; clang and its runtime: the fuzzers and ThreadSanitizer; mutt: a
# reader of the --mbox output.
test_packages="$run_packages libgtest-dev libgmock-dev googletest libbenchmark-dev tmux python3 ncurses-term mandoc dpkg-dev clang libclang-rt-14-dev mutt"

case "${1:-}" in
  run) packages=$run_packages ;;
  test) packages=$test_packages ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "not a Debian system (no dpkg-query): cannot check for the packages; needing: $packages" >&2
  exit 0
fi

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  {
    echo "These Debian packages are missing ($1 set):$missing"
    echo "Install them as root, then start this script again:"
    echo "  sudo apt-get install -y$missing"
  } >&2
  exit 1
fi
echo "installing:$missing"
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
