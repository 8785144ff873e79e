#!/usr/bin/env bash
# The main job: builds, in the optimised configuration (release preset),
# only the programs it runs, and runs them on the bundled samples. First
# qzprvgen and qzprvdump, which turn tools/sample/PRVDEF.SYS into a
# privilege file and print its log and a dump of it; then qzhost with every
# library it loads, which runs each drafting scenario of tools/sample: first
# part.scn (a plate drawn, cornered, offset and dimensioned by the functions
# themselves), then the others (*.scn).
# No test program is built: `cmake --workflow --preset release` builds and
# tests everything.
#
# Usage: tools/run-main.sh [FOLDER]
# FOLDER (default build/release/main-job, emptied on each run; a folder of
# your own must not exist or be empty) keeps what the run wrote: the sample
# drive (QZHOME/PRVDEF.SYS, PRVDEF.LOG, PRPRPRPR.PR4) and, per scenario, its
# transcript, model dump and SVG picture, and build.log, the whole output of
# the build (the console shows one line per build step). Each scenario's
# output ends with the path of its picture, and the folder's path is
# printed at the end.
# Exit status 0 when every program ended with 0.
set -euo pipefail
[ $# -eq 0 ] || given=$(realpath -m "$1")
cd "$(dirname "$0")/.."
out=${given:-build/release/main-job}
if [ $# -eq 0 ]; then
  rm -rf "$out"
elif [ -e "$out" ] && [ -n "$(ls -A "$out")" ]; then
  echo "run-main: $out is not empty" >&2
  exit 2
fi
mkdir -p "$out"
out=$(realpath "$out")

stage() { echo "== [$(date +%T)] $*"; }
# Ninja's step lines ("[N/M] Building CXX object DIR/FILE.o"), each shown
# as its count and the file or library it made; other lines are dropped.
steps() {
  local count rest
  while read -r count rest; do
    [[ $count =~ ^\[[0-9]+/[0-9]+\]$ ]] && echo "   $count ${rest##*/}"
  done
  return 0
}
# Builds the given targets. The build's whole output goes to
# FOLDER/build.log; the console gets one short line per build step (ninja's
# "[N/M]" count and the file or target it made), and the log's last lines
# when the build fails.
# One compile per core: on two cores, ninja's default of four at a time
# takes a fifth longer.
build() {
  local rc=0
  cmake --build --preset release --parallel "$(nproc 2>/dev/null || echo 2)" --target "$@" 2>&1 |
    tee -a "$out/build.log" |
    steps || rc=$?  # pipefail: the build's own status
  if [ "$rc" -ne 0 ]; then
    tail -30 "$out/build.log"
    echo "run-main: the build failed (whole output in $out/build.log)" >&2
    exit 1
  fi
}
stage "configure (release preset)"
cmake --preset release >"$out/build.log" 2>&1 || { cat "$out/build.log"; exit 1; }
stage "build qzprvgen qzprvdump"
build qzprvgen qzprvdump
bin=build/release/bin
status=0
tools/sample/run-sample.sh "$bin/qzprvgen" "$out/drive" || status=$?

shopt -s nullglob
scenarios=()
[ -f tools/sample/part.scn ] && scenarios+=(tools/sample/part.scn)
for scn in tools/sample/*.scn; do
  [ "$scn" = tools/sample/part.scn ] || scenarios+=("$scn")
done
if [ ${#scenarios[@]} -gt 0 ]; then
  echo
  stage "build qzhost and the libraries it loads"
  build qzhost
  for scn in "${scenarios[@]}"; do
    name=$(basename "$scn" .scn)
    echo
    stage "qzhost $scn"
    rc=0
    "$bin/qzhost" "$scn" --transcript "$out/$name.transcript" --dump "$out/$name.dump" \
      --svg "$out/$name.svg" || rc=$?
    echo "== exit status $rc"
    echo "== transcript"
    cat "$out/$name.transcript"
    echo "== model dump"
    cat "$out/$name.dump"
    echo "== picture written to $out/$name.svg"
    [ "$rc" -eq 0 ] || status=$rc
  done
fi
echo
echo "== output kept in $out"
exit "$status"
