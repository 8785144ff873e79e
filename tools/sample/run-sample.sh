#!/usr/bin/env bash
# Runs qzprvgen on the bundled sample definition: drive Q is mapped to a
# fresh folder holding QZHOME\PRVDEF.SYS, the tool runs with the group
# listing, and the log and a dump of the privilege file are printed.
#
# Usage: tools/sample/run-sample.sh <path-to-qzprvgen> [FOLDER]
# FOLDER, which must not exist or be empty, becomes the drive and is kept:
# afterwards it holds QZHOME/PRVDEF.SYS, PRVDEF.LOG and PRPRPRPR.PR4.
# Without it the drive is a temporary folder, removed on exit. The exit
# status is the tool's.
set -euo pipefail
tool=$(realpath "${1:?usage: run-sample.sh <path-to-qzprvgen> [FOLDER]}")
dump="$(dirname "$tool")/qzprvdump"
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -ge 2 ]; then
  if [ -e "$2" ] && [ -n "$(ls -A "$2")" ]; then
    echo "run-sample: $2 is not empty" >&2
    exit 2
  fi
  mkdir -p "$2"
  drive=$(realpath "$2")
else
  drive=$(mktemp -d)
  trap 'rm -rf "$drive"' EXIT
fi
mkdir "$drive/QZHOME"
cp "$here/PRVDEF.SYS" "$drive/QZHOME/PRVDEF.SYS"

echo "== qzprvgen -LANG_E -LIST2 (QZVOL=Q, drive Q at $drive)"
status=0
QZ_DRIVES="Q=$drive" QZVOL=Q "$tool" -LANG_E -LIST2 || status=$?
echo "== exit status $status"
echo
echo "== PRVDEF.LOG"
tr -d '\r' < "$drive/QZHOME/PRVDEF.LOG"
if [ -f "$drive/QZHOME/PRPRPRPR.PR4" ]; then
  echo
  echo "== PRPRPRPR.PR4 ($(stat -c '%s bytes, mode %A' "$drive/QZHOME/PRPRPRPR.PR4"))"
  "$dump" "$drive/QZHOME/PRPRPRPR.PR4"
fi
exit "$status"
