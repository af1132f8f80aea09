#!/bin/sh
# Holds every source file under src/ to the layers: a file may include headers of its
# own folder and of the folders below it, never of a folder above. config/, state/ and
# scan/ reach no terminal code, so mailsift-scan links none.
#   layers_test.sh SRC_DIR          checks the tree
#   layers_test.sh --self-test SRC_DIR   checks that a planted violation is caught
set -eu

allowed() {
  case "$1" in
    platform) echo "platform" ;;
    config) echo "platform config" ;;
    state) echo "platform state" ;;
    scan) echo "platform config state scan" ;;
    batch) echo "platform config state scan batch" ;;
    console) echo "platform console" ;;
    viewer) echo "platform config state scan console viewer" ;;
    menus) echo "platform config state scan console viewer menus" ;;
    help) echo "platform config state scan console viewer menus help" ;;
    app) echo "platform config state scan console viewer menus help app" ;;
    main) echo "platform config state scan batch console viewer menus help app main" ;;
    *) echo "" ;;
  esac
}

check() {
  src=$1
  bad=0
  for dir in "$src"/*/; do
    layer=$(basename "$dir")
    ok=$(allowed "$layer")
    if [ -z "$ok" ]; then
      echo "layers: $layer/ is no known layer" >&2
      bad=1
      continue
    fi
    for file in $(find "$dir" -name '*.h' -o -name '*.cpp' -o -name '*.in'); do
      for used in $(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\)/.*"|\1|p' "$file" | sort -u); do
        case " $ok " in
          *" $used "*) ;;
          *)
            echo "layers: ${file#"$src"/} includes a header of $used/, above $layer/" >&2
            bad=1
            ;;
        esac
      done
    done
  done
  return $bad
}

if [ "${1:-}" = "--self-test" ]; then
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/mailsift-layers-XXXXXX")
  trap 'rm -rf "$scratch"' EXIT
  cp -R "$2"/. "$scratch"/
  printf '#include "viewer/ui.h"\n' >>"$scratch/scan/reader.h"
  if check "$scratch" 2>/dev/null; then
    echo "layers: a scan/ header including viewer/ went unnoticed" >&2
    exit 1
  fi
  echo "layers: the planted violation was caught"
  exit 0
fi

check "$1"
echo "layers: every include keeps to its layer"
