#!/bin/sh
# Installs the Debian packages the build and the tests need, only when one is missing.
set -eu
packages="cmake ninja-build g++ pkg-config libncurses-dev libasound2-dev libgtest-dev libgmock-dev googletest libbenchmark-dev tmux python3 clang libclang-rt-14-dev"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "installing:$missing"
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages:$missing (run as root, or install them)" >&2
    exit 1
  fi
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
fi
