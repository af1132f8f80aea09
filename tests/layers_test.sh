#!/bin/sh
# Holds src/ to its layers: a file may include headers of its own folder and of the
# folders it may reach (below it), never of one above or beside it; and no library of
# src/CMakeLists.txt links one it may not reach. text/, config/, state/ and scan/ reach no
# terminal code, so mailsift-scan links none; batch/ is mailsift-scan's own, and of the
# screen program only app/ (for the header reading) and main/ reach it. A system
# library's headers and its linking belong to the one folder that wraps it (the
# terminal and the sound to console/, Unicode's tables to platform/). An include the check cannot read (through a macro) is refused.
#   layers_test.sh SRC_DIR          checks the tree
#   layers_test.sh --self-test      checks that every violation planted in a small tree
#                                   is caught, and that the clean tree passes
set -eu

# Each folder and the folders it may reach, its own among them.
LAYERS='
platform: platform
text: platform text
config: platform text config
state: platform state
scan: platform text config state scan
batch: platform text config state scan batch
console: platform console
viewer: platform text config state scan console viewer
menus: platform text config state scan console viewer menus
help: platform text config state scan console viewer menus help
app: platform text config state scan batch console viewer menus help app
main: platform text config state scan batch console viewer menus help app main
'
export LAYERS

# Reads the layer table into known[] and reaches[folder " " folder].
LAYER_TABLE='
function readLayers(   rows, n, i, name, list, parts, m, j) {
  n = split(ENVIRON["LAYERS"], rows, "\n")
  for (i = 1; i <= n; i++) {
    if (index(rows[i], ":") == 0) continue
    name = substr(rows[i], 1, index(rows[i], ":") - 1)
    list = substr(rows[i], index(rows[i], ":") + 1)
    known[name] = 1
    m = split(list, parts, " ")
    for (j = 1; j <= m; j++) reaches[name " " parts[j]] = 1
  }
}
'

# The system libraries a folder wraps, by the names of their headers and of what
# CMake links or includes for them: no other folder names them.
LIBRARY_TABLE='
function headerOwner(name) {
  if (name ~ /^(n?cursesw?|ncursesw?)\// || name ~ /^(curses|ncurses|term|termcap|panel|menu|form|unctrl|eti)\.h$/) return "console"
  if (name ~ /^alsa\//) return "console"
  if (name ~ /^(unicase|unictype|uninorm|uniwidth|unistr|unitypes|uniconv|unigbrk|uniwbrk|unilbrk|uniname|unistdio|unimetadata|uniscript|unibidi)\.h$/ || name ~ /^unistring\//) return "platform"
  return ""
}
function linkOwner(word,   w) {
  w = tolower(word)
  if (w ~ /curses|tinfo|alsa|asound/) return "console"
  if (w ~ /unistring/) return "platform"
  return ""
}
'

# Every #include of every source file, quoted or angled, plain or relative ("../"),
# resolved as the compiler would: a quoted name beside the including file first, else
# from src/. Paths come on standard input.
check_includes() {
  find "$1" -type f \( -name '*.h' -o -name '*.hh' -o -name '*.hpp' -o -name '*.hxx' \
    -o -name '*.inl' -o -name '*.ipp' -o -name '*.tcc' -o -name '*.c' -o -name '*.cc' \
    -o -name '*.cpp' -o -name '*.cxx' -o -name '*.in' \) | sort |
    awk -v src="$1" "$LAYER_TABLE$LIBRARY_TABLE"'
function normal(path,   parts, n, i, kept, k, out) {
  n = split(path, parts, "/")
  k = 0
  for (i = 1; i <= n; i++) {
    if (parts[i] == "" || parts[i] == ".") continue
    if (parts[i] == ".." && k > 0 && kept[k] != "..") k--
    else kept[++k] = parts[i]
  }
  out = ""
  for (i = 1; i <= k; i++) out = out (i > 1 ? "/" : "") kept[i]
  return out
}
function exists(path,   line) {
  if ((getline line < path) < 0) return 0
  close(path)
  return 1
}
# The line without its /* */ comments (a comment running on past it is dropped).
function withoutComments(text,   at, end) {
  while ((at = index(text, "/*")) > 0) {
    end = index(substr(text, at + 2), "*/")
    text = substr(text, 1, at - 1) " " (end ? substr(text, at + 2 + end + 1) : "")
  }
  return text
}
function folderOf(path) { return index(path, "/") ? substr(path, 1, index(path, "/") - 1) : "" }
function fail(message) { print "layers: " message > "/dev/stderr"; bad = 1 }
BEGIN { readLayers() }
{
  rel = substr($0, length(src) + 2)
  layer = folderOf(rel)
  if (layer == "") { fail(rel " lies in no layer folder"); next }
  if (!(layer in known)) next  # reported once for the folder
  dir = rel
  sub(/\/[^\/]*$/, "", dir)
  while ((getline line < $0) > 0) {
    # A directive goes on past a backslash at the end of its line.
    while (line ~ /\\$/ && (getline more < $0) > 0) line = substr(line, 1, length(line) - 1) more
    if (line !~ /^[ \t]*#[ \t]*include(_next)?([ \t<"\/]|$)/) continue
    sub(/^[ \t]*#[ \t]*include(_next)?/, "", line)
    line = withoutComments(line)
    sub(/^[ \t]*/, "", line)
    if (line !~ /^[<"]/) { fail(rel " includes through a macro (" line "), which cannot be checked: name the header"); continue }
    quoted = substr(line, 1, 1) == "\""
    name = substr(line, 2)
    name = substr(name, 1, index(name, quoted ? "\"" : ">") - 1)
    relative = name ~ /^\.\.?\//
    if (!relative && quoted && exists(src "/" dir "/" name)) relative = 1
    target = normal(relative ? dir "/" name : name)
    if (target ~ /^\.\.(\/|$)/) { fail(rel " includes " name ", outside src/"); continue }
    used = folderOf(target)
    if (used == "" || (!relative && !(used in known))) {  # a system or generated header
      owner = headerOwner(name)
      if (owner != "" && owner != layer) fail(rel " includes " name ", a library of " owner "/ alone")
      continue
    }
    if (!((layer " " used) in reaches))
      fail(rel " includes " target (name == target ? "" : " (as " name ")") ": " layer "/ may not reach " used "/")
  }
  close($0)
}
END { exit bad }'
}

# The libraries of src/CMakeLists.txt (mailsift_library, target_link_libraries and
# the executables, which are main/'s) against the same table, statements read whole
# across lines.
check_links() {
  find "$1" -name CMakeLists.txt | sort | xargs cat |
    awk "$LAYER_TABLE$LIBRARY_TABLE"'
function fail(message) { print "layers: CMakeLists.txt: " message > "/dev/stderr"; bad = 1 }
BEGIN { readLayers() }
{ sub(/#.*/, ""); text = text " " $0 }
END {
  n = split(text, statements, ")")
  for (i = 1; i <= n; i++) {
    s = statements[i]
    if (index(s, "(") == 0) { command[i] = ""; continue }
    command[i] = tolower(substr(s, 1, index(s, "(") - 1))
    gsub(/[ \t]/, "", command[i])
    args[i] = substr(s, index(s, "(") + 1)
    count = split(args[i], a, /[ \t]+/)
    first = a[1] == "" ? a[2] : a[1]
    second = a[1] == "" ? a[3] : a[2]
    if (command[i] == "mailsift_library") folder[first] = second
    if (command[i] == "add_executable") folder[first] = "main"
  }
  for (i = 1; i <= n; i++) {
    if (command[i] != "mailsift_library" && command[i] != "target_link_libraries" &&
        command[i] != "target_include_directories") continue
    count = split(args[i], a, /[ \t]+/)
    k = 0
    for (j = 1; j <= count; j++) if (a[j] != "") word[++k] = a[j]
    target = word[1]
    if (!(target in folder)) continue  # not one of ours
    layer = folder[target]
    if (!(layer in known)) { fail(target " is built from " layer "/, no known layer"); continue }
    for (j = command[i] == "mailsift_library" ? 3 : 2; j <= k; j++) {
      dep = word[j]
      owner = linkOwner(dep)
      if (owner != "" && owner != layer)
        fail(target " (" layer "/) " (command[i] == "target_include_directories" ? "takes headers from " : "links ") dep ", a library of " owner "/ alone")
      if (dep !~ /^ms_/ || command[i] == "target_include_directories") continue
      if (!(dep in folder)) fail(target " links " dep ", no library of a layer")
      else if (!((layer " " folder[dep]) in reaches))
        fail(target " (" layer "/) links " dep " (" folder[dep] "/): " layer "/ may not reach " folder[dep] "/")
    }
  }
  exit bad
}'
}

check() {
  bad=0
  for dir in "$1"/*/; do
    layer=$(basename "$dir")
    if ! printf '%s\n' "$LAYERS" | grep -q "^$layer:"; then
      echo "layers: $layer/ is no known layer" >&2
      bad=1
    fi
  done
  check_includes "$1" || bad=1
  check_links "$1" || bad=1
  return $bad
}

# A small tree that keeps every rule, with the allowed forms the check must not take
# for violations: a relative include of a lower folder, an angled one, a header beside
# its includer, a commented-out include, system and generated headers, the libraries
# in the folders that wrap them, a macro that is no include.
plant_clean_tree() {
  t=$1
  for layer in platform config state scan batch console viewer menus help app main; do mkdir -p "$t/$layer"; done
  printf '#pragma once\n#include <unistd.h>\n' >"$t/platform/files.h"
  printf '#include <unictype.h>\n#include <uniwidth.h>\n#define INCLUDED_TABLES 1\n' >"$t/platform/unicode_text.cpp"
  printf '#include <curses.h>\n#include <term.h>\n#include <alsa/asoundlib.h>\n' >"$t/console/terminal.cpp"
  printf '#pragma once\n#include "platform/files.h"\n' >"$t/config/configuration.h"
  printf '#pragma once\n#include "platform/files.h"\n' >"$t/state/settings.h"
  printf '#pragma once\n#include "config/configuration.h"\n#include "state/settings.h"\n' >"$t/scan/reader.h"
  printf '#pragma once\n' >"$t/scan/reader_steps.h"
  printf '#include "scan/reader.h"\n#include "reader_steps.h"\n#include <vector>\n#include <unistd.h>\n' >"$t/scan/reader.cpp"
  printf '#pragma once\n#include "scan/reader.h"\n' >"$t/batch/scan_cli.h"
  printf '#include "batch/scan_cli.h"\n#include "../scan/reader.h"\n' >"$t/batch/scan_cli.cpp"
  printf '#pragma once\n#include "platform/files.h"\n' >"$t/console/keys.h"
  printf '#pragma once\n#include "console/keys.h"\n#include "../scan/reader.h"\n' >"$t/viewer/ui.h"
  printf '#include "ui.h"\n' >"$t/viewer/ui.cpp"
  printf '#pragma once\n#include <viewer/ui.h>\n// #include "batch/scan_cli.h" stays out (a comment)\n' >"$t/menus/file_menu.h"
  printf '#pragma once\n#include "menus/file_menu.h"\n' >"$t/help/help_screen.h"
  printf '#pragma once\n#include "help/help_screen.h"\n' >"$t/app/app.h"
  printf '#include "app/app.h"\n#include "version.h"\n#include "batch/scan_cli.h"\n' >"$t/app/app.cpp"
  printf '#define VERSION "1"\n' >"$t/app/version.h.in"
  printf '#include "app/app.h"\n' >"$t/main/mailsift_main.cpp"
  printf '#include "batch/scan_cli.h"\n' >"$t/main/mailsift_scan_main.cpp"
  cat >"$t/CMakeLists.txt" <<'EOF'
# The layers (lowest first), as the real tree has them.
mailsift_library(ms_platform platform Threads::Threads)
target_include_directories(ms_platform PRIVATE ${UNISTRING_INCLUDE_DIR})
target_link_libraries(ms_platform PRIVATE ${UNISTRING_LIBRARY})
mailsift_library(ms_config config ms_platform)
mailsift_library(ms_state state ms_platform)
mailsift_library(ms_scan scan ms_config ms_state)
mailsift_library(ms_batch batch ms_scan)
mailsift_library(ms_console console ms_platform)
target_link_libraries(ms_console PRIVATE PkgConfig::NCURSESW)
if(ALSA_FOUND)
  target_link_libraries(ms_console PRIVATE PkgConfig::ALSA)
endif()
mailsift_library(ms_viewer viewer ms_scan ms_console)
mailsift_library(ms_menus menus ms_viewer)
mailsift_library(ms_help help ms_menus)
mailsift_library(ms_app app ms_help ms_batch)
target_include_directories(ms_app PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/generated)
add_executable(mailsift main/mailsift_main.cpp)
target_link_libraries(mailsift PRIVATE ms_app)
add_executable(mailsift-scan main/mailsift_scan_main.cpp)
target_link_libraries(mailsift-scan PRIVATE ms_batch)
EOF
}

# The violations: the file that gets the line, the line (printf %b), and what the
# report must say.
PLANTED='scan/reader.h|#include "viewer/ui.h"|scan/reader.h includes viewer/ui.h
scan/reader.cpp|#include "../viewer/ui.h"|scan/reader.cpp includes viewer/ui.h
scan/reader.cpp|#include <viewer/ui.h>|scan/reader.cpp includes viewer/ui.h
scan/reader.cpp|  #  include   "viewer/ui.h"  // spaced|scan/reader.cpp includes viewer/ui.h
scan/reader.cpp|#include "scan/../viewer/ui.h"|scan/reader.cpp includes viewer/ui.h
scan/parts/deep.cpp|#include "../../viewer/ui.h"|scan/parts/deep.cpp includes viewer/ui.h
scan/reader_parts.hpp|#include "viewer/ui.h"|scan/reader_parts.hpp includes viewer/ui.h
scan/reader_inline.inl|#include "viewer/ui.h"|scan/reader_inline.inl includes viewer/ui.h
scan/reader_old.cc|#include "viewer/ui.h"|scan/reader_old.cc includes viewer/ui.h
scan/reader.cpp|#include "../../tests/support/scratch_dir.h"|outside src/
state/settings.h|#include "config/configuration.h"|state/ may not reach config/
console/keys.h|#include "scan/reader.h"|console/ may not reach scan/
viewer/ui.cpp|#include "batch/scan_cli.h"|viewer/ may not reach batch/
menus/file_menu.cpp|#include "batch/scan_cli.h"|menus/ may not reach batch/
batch/scan_cli.cpp|#include "console/keys.h"|batch/ may not reach console/
batch/scan_cli.cpp|#include <app/app.h>|batch/ may not reach app/
extra/thing.h|#pragma once|extra/ is no known layer
loose.cpp|#include "platform/files.h"|loose.cpp lies in no layer folder
CMakeLists.txt|target_link_libraries(ms_scan PRIVATE ms_console)|ms_scan (scan/) links ms_console
CMakeLists.txt|target_link_libraries(ms_menus PUBLIC ms_batch)|ms_menus (menus/) links ms_batch
CMakeLists.txt|target_link_libraries(ms_batch\n  PRIVATE # the screen\n  ms_viewer\n)|ms_batch (batch/) links ms_viewer
CMakeLists.txt|mailsift_library(ms_scan_extra scan ms_config ms_viewer)|ms_scan_extra (scan/) links ms_viewer
CMakeLists.txt|mailsift_library(ms_extra extra ms_platform)|extra/, no known layer
CMakeLists.txt|target_link_libraries(ms_config PRIVATE ms_nowhere)|ms_config links ms_nowhere
scan/reader.cpp|#include <curses.h>|scan/reader.cpp includes curses.h, a library of console/ alone
scan/reader.cpp|#include "curses.h"|scan/reader.cpp includes curses.h, a library of console/ alone
scan/reader.cpp|#include <ncursesw/curses.h>|scan/reader.cpp includes ncursesw/curses.h, a library of console/ alone
viewer/ui.cpp|#include <term.h>|viewer/ui.cpp includes term.h, a library of console/ alone
batch/scan_cli.cpp|#include <alsa/asoundlib.h>|batch/scan_cli.cpp includes alsa/asoundlib.h, a library of console/ alone
config/configuration.h|#include <unictype.h>|config/configuration.h includes unictype.h, a library of platform/ alone
CMakeLists.txt|target_link_libraries(ms_scan PRIVATE PkgConfig::NCURSESW)|ms_scan (scan/) links PkgConfig::NCURSESW, a library of console/ alone
CMakeLists.txt|target_link_libraries(mailsift-scan PRIVATE ncursesw)|mailsift-scan (main/) links ncursesw, a library of console/ alone
CMakeLists.txt|mailsift_library(ms_viewer_sound viewer ms_console PkgConfig::ALSA)|ms_viewer_sound (viewer/) links PkgConfig::ALSA, a library of console/ alone
CMakeLists.txt|target_include_directories(ms_scan PRIVATE ${NCURSESW_INCLUDE_DIRS})|ms_scan (scan/) takes headers from ${NCURSESW_INCLUDE_DIRS}, a library of console/ alone
CMakeLists.txt|target_link_libraries(ms_batch PRIVATE ${UNISTRING_LIBRARY})|ms_batch (batch/) links ${UNISTRING_LIBRARY}, a library of platform/ alone
scan/reader.cpp|#define SCREEN "viewer/ui.h"\n#include SCREEN|scan/reader.cpp includes through a macro (SCREEN)
scan/reader.cpp|#define SCREEN <curses.h>\n#  include SCREEN|scan/reader.cpp includes through a macro (SCREEN)
scan/reader.cpp|#include_next <viewer/ui.h>|scan/reader.cpp includes viewer/ui.h
scan/reader.cpp|#include \\\n  "viewer/ui.h"|scan/reader.cpp includes viewer/ui.h
scan/reader.cpp|#include /* the screen */ "viewer/ui.h"|scan/reader.cpp includes viewer/ui.h'

self_test() {
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/mailsift-layers-XXXXXX")
  trap 'rm -rf "$scratch"' EXIT
  failed=0
  plant_clean_tree "$scratch/clean"
  if ! check "$scratch/clean"; then
    echo "layers: the clean tree was refused" >&2
    failed=1
  fi
  printf '%s\n' "$PLANTED" | while IFS='|' read -r file line expected; do
    rm -rf "$scratch/planted"
    cp -R "$scratch/clean" "$scratch/planted"
    mkdir -p "$(dirname "$scratch/planted/$file")"
    printf '%b\n' "$line" >>"$scratch/planted/$file"
    if check "$scratch/planted" 2>"$scratch/report"; then
      echo "layers: MISSED $file: $line" >&2
      exit 1
    elif ! grep -qF -- "$expected" "$scratch/report"; then
      echo "layers: $file: $line was refused, but not for \"$expected\":" >&2
      cat "$scratch/report" >&2
      exit 1
    fi
    echo "caught  $file: $line"
    sed 's/^/        /' "$scratch/report"
  done || failed=1
  return $failed
}

if [ "${1:-}" = "--self-test" ]; then
  self_test
  echo "layers: every planted violation was caught and the clean tree passed"
  exit 0
fi

check "$1"
echo "layers: every include and every link keeps to its layer"
