#!/usr/bin/env bash
# Runs qzprvgen on the bundled sample definition in a temporary home:
# drive Q is mapped to a fresh directory holding QZHOME\PRVDEF.SYS, the tool
# runs with the group listing, and the log and a dump of the privilege file
# are printed. Usage: tools/sample/run-sample.sh <path-to-qzprvgen>
set -euo pipefail
tool=$(realpath "${1:?usage: run-sample.sh <path-to-qzprvgen>}")
dump="$(dirname "$tool")/qzprvdump"
here=$(cd "$(dirname "$0")" && pwd)
drive=$(mktemp -d)
trap 'rm -rf "$drive"' EXIT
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
