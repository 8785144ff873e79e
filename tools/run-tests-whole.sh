#!/usr/bin/env bash
# Runs every test program of a build whole: once in its default order and
# once shuffled with a fixed seed. CTest runs one test per process, which
# hides a test that leaves process state behind for the next one; running
# each program whole in two orders makes such a leak fail.
#
# Usage: tools/run-tests-whole.sh [build directory]   (default build/dev)
# The programs are the build's bin/test_* executables. Exit status 0 when
# every run passed, 1 otherwise (each failing run is named), 2 when the
# build directory holds no test program.
set -uo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/dev}
seed=${QZ_TEST_SHUFFLE_SEED:-2}

shopt -s nullglob
programs=("$build"/bin/test_*)
if [ ${#programs[@]} -eq 0 ]; then
  echo "run-tests-whole: no test programs in $build/bin" >&2
  exit 2
fi

failed=()
for program in "${programs[@]}"; do
  [ -x "$program" ] || continue
  name=$(basename "$program")
  for order in default shuffled; do
    args=()
    what=$order
    if [ "$order" = shuffled ]; then
      args=(--gtest_shuffle "--gtest_random_seed=$seed")
      what="shuffled, seed $seed"
    fi
    log=$(mktemp)
    if "$program" "${args[@]}" >"$log" 2>&1; then
      echo "whole $name ($what): $(grep -E '^\[  PASSED  \]' "$log" | tail -1)"
    else
      echo "WHOLE RUN FAILED: $name ($what)"
      grep -E '^\[  FAILED  \]' "$log" | sort -u || tail -20 "$log"
      failed+=("$name ($what)")
    fi
    rm -f "$log"
  done
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "whole-program runs failed: ${failed[*]}"
  exit 1
fi
echo "whole-program runs passed: ${#programs[@]} programs, default order and seed $seed"
exit 0
