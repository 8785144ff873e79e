#!/usr/bin/env bash
# Builds the fuzz targets (fuzz preset, clang) and runs each briefly on a
# fresh corpus: ./tools/run-fuzz.sh [seconds per target, default 5].
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-5}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j3
corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
status=0
for target in build/fuzz/bin/fuzz_*; do
  name="$(basename "$target")"
  mkdir -p "$corpus/$name"
  if "$target" -max_total_time="$seconds" -max_len=4096 "$corpus/$name" >"$corpus/$name.log" 2>&1; then
    echo "$name: $(grep -E '^Done' "$corpus/$name.log" || echo done)"
  else
    echo "$name: FAILED"; tail -40 "$corpus/$name.log"; status=1
  fi
done
exit "$status"
