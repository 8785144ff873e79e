#!/usr/bin/env bash
# Builds every deliverable in the release preset and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release
bin=build/release/bin
lib=build/release/lib
if [ -x "$bin/qzprvgen" ] && [ -f tools/sample/run-sample.sh ]; then
  exec tools/sample/run-sample.sh "$bin/qzprvgen"
fi
echo "built:"
ls -1 "$lib"/*.so "$bin"/* 2>/dev/null | sed 's|^|  |'
