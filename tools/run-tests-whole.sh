#!/usr/bin/env bash
# Runs every test program of a build whole: once in its default order and
# once shuffled with a fixed seed. CTest runs one test suite per process,
# which hides a test that leaves process state behind for a test of another
# suite; running each program whole in two orders makes such a leak fail.
#
# Usage: tools/run-tests-whole.sh [build directory]   (default build/dev)
# The programs are the build's bin/test_* executables. Exit status 0 when
# every run passed, 1 otherwise (each failing run is named), 2 when the
# build directory holds no test program. Different programs run side by
# side (QZ_WHOLE_JOBS at a time, default the number of cores), the largest
# first; each program's two orders run one after the other. A first line
# gives the number of programs before any starts. A program's
# two lines (each order passed or failed, with the seconds it took) are
# printed as soon as the program ends, so in the order the programs end,
# each line numbered by the programs ended so far; a failed run adds the
# failed tests (each once) and what their failures said; the last line sums
# up.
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

# One program, both orders, one after the other (a program's own tests may
# share files between them); its report goes to $2, a line per order.
run_program() {
  local program=$1 report=$2 name order what log start
  local -a args
  name=$(basename "$program")
  : >"$report"
  for order in default shuffled; do
    args=()
    what=$order
    if [ "$order" = shuffled ]; then
      args=(--gtest_shuffle "--gtest_random_seed=$seed")
      what="shuffled, seed $seed"
    fi
    log=$(mktemp)
    start=$SECONDS
    if "$program" "${args[@]}" >"$log" 2>&1; then
      echo "whole $name ($what): $(grep -E '^\[  PASSED  \]' "$log" | tail -1) $((SECONDS - start)) s" >>"$report"
    else
      {
        echo "WHOLE RUN FAILED: $name ($what) after $((SECONDS - start)) s"
        # Each failed test once: GoogleTest names it when it ends ("NAME
        # (N ms)") and again in the list of its summary ("NAME").
        grep -E '^\[  FAILED  \]' "$log" | grep -v -E ' listed below:$' | sed -E 's/ \([0-9]+ ms\)$//' |
          awk '!seen[$0]++' || tail -20 "$log"
        # What each failure said (its place and the lines after it), so
        # that a failure seen once in CI can be read without running again.
        awk '/: Failure$/ { n = 12 } /^\[ +(FAILED|RUN|OK) +\]/ { n = 0 } n-- > 0' "$log" | head -80 | sed 's/^/  | /'
      } >>"$report"
      echo "$name ($what)" >>"$report.failed"
    fi
    rm -f "$log"
  done
}

# Different programs run side by side, as CTest runs their tests; at most
# QZ_WHOLE_JOBS at a time (default: the number of cores). Only this shell
# prints, a program's report once the program has ended, so that the lines
# of two programs never mix.
jobs_max=${QZ_WHOLE_JOBS:-$(nproc 2>/dev/null || echo 2)}
reports=$(mktemp -d)
declare -A report_of=()
ended=0
total=0
# Waits for one program to end and prints its report, each line numbered
# by the programs ended so far.
finish_one() {
  local pid rc
  while :; do
    pid=""
    wait -n -p pid
    rc=$?
    if [ -n "$pid" ] && [ -n "${report_of[$pid]+set}" ]; then
      break
    fi
    if [ -z "$pid" ] && [ "$rc" -eq 127 ]; then
      # No child left to wait for: whatever is listed has ended.
      for pid in "${!report_of[@]}"; do
        ended=$((ended + 1))
        sed "s|^|[$ended/$total] |" "${report_of[$pid]}"
      done
      report_of=()
      return 0
    fi
  done
  ended=$((ended + 1))
  sed "s|^|[$ended/$total] |" "${report_of[$pid]}"
  unset "report_of[$pid]"
}
# Start the largest programs first, so that the longest runs do not start
# last; each report keeps the program's place in name order.
order=()
for index in "${!programs[@]}"; do
  [ -x "${programs[$index]}" ] || continue
  order+=("$(stat -c %s "${programs[$index]}") $index")
done
total=${#order[@]}
# Said before the first program starts, so that a watcher knows the stage is
# alive until the first program ends.
echo "whole-program runs: $total programs, at most $jobs_max at a time; each in its default order, then shuffled with seed $seed"
while read -r _ index; do
  report="$reports/$(printf '%04d' "$index")"
  # Standard input is the list of programs still to start: a test program
  # reading it would take programs away from the run.
  run_program "${programs[$index]}" "$report" </dev/null &
  report_of[$!]=$report
  if [ "${#report_of[@]}" -ge "$jobs_max" ]; then
    finish_one
  fi
done < <(printf '%s\n' "${order[@]}" | sort -rn)
while [ "${#report_of[@]}" -gt 0 ]; do
  finish_one
done
# The failed runs, in program order.
failed=()
for report in "$reports"/[0-9][0-9][0-9][0-9]; do
  if [ -f "$report.failed" ]; then
    while IFS= read -r line; do failed+=("$line"); done <"$report.failed"
  fi
done
rm -rf "$reports"

if [ ${#failed[@]} -gt 0 ]; then
  echo "whole-program runs failed: ${failed[*]}"
  exit 1
fi
echo "whole-program runs passed: ${#programs[@]} programs, default order and seed $seed"
exit 0
