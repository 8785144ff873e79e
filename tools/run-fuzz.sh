#!/usr/bin/env bash
# Checks every fuzz target (fuzz preset, clang): first each seed kept in the
# repository runs once as a regression case, then the target fuzzes for a
# while on its seeds. Any finding fails the run: a crash or sanitizer
# report, a leak, an input that runs longer than the timeout, or an
# allocation over the memory limit. A seed that fails is named; the input of
# a finding of the timed run is kept under build/fuzz/findings/<target>/.
# New inputs of the timed run are dropped. A target's scratch folder in the
# system temp folder (fuzz/fuzz_files.h) stays behind when its run ends in a
# finding; the report names it.
#
#   tools/run-fuzz.sh [--no-build] [seconds per target, default 5] [target ...]
#
# Seeds: fuzz/<folder>/corpus for the target of a folder, fuzz/corpus/<target>
# for the targets of fuzz/fuzz_*.cpp. A target without seeds fails the run.
# Length of the inputs of the timed run: the target's line of
# fuzz/max_len.txt ("<target> <bytes>"), else 4,096 bytes; never shorter
# than its longest seed. A dictionary fuzz/dict/<target>.dict, when there is
# one, guides the timed run.
#
# Workload: about thirty targets, each its few dozen seeds and then the
# given seconds (CI gives 10: some five minutes of one core in all); the
# targets run side by side, one per core. A first line gives the number of
# targets before any starts. Each target's report (its line,
# with the seconds it took, or its finding) is printed as soon as the
# target ends, so in the order the targets end, numbered by the targets
# ended so far; the last line names the targets with a finding, if any.
set -euo pipefail
cd "$(dirname "$0")/.."
# The targets run in a scratch folder (a file an input names lands there,
# not in the checkout), so every path handed to them is absolute.
root="$(pwd)"

build=1
if [ "${1:-}" = "--no-build" ]; then
  build=0
  shift
fi
seconds="${1:-5}"
[ $# -gt 0 ] && shift
only=("$@")

# Limits of every run: one input may take this long, one allocation this
# much, the whole process this much resident memory.
timeout_s=30
malloc_mb=64
rss_mb=2048

# The build runs one compile per core, as the README's test command and
# .ci/run do (the cores this shell may use: under taskset, those it names).
if [ "$build" -eq 1 ]; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz --parallel "$(nproc 2>/dev/null || echo 2)" --target qz_fuzz
fi

# The seed folder of a target.
seeds_of() {
  local name=$1 list
  list=$(grep -l -E "(qz_fuzz_target|add_executable)\(${name}([[:space:]]|\$)" fuzz/*/CMakeLists.txt 2>/dev/null |
    head -1 || true)
  if [ -n "$list" ]; then
    echo "$root/$(dirname "$list")/corpus"
  else
    echo "$root/fuzz/corpus/$name"
  fi
}

# The input length of a target's timed run (fuzz/max_len.txt, else 4,096).
max_len_of() {
  local bytes
  bytes=$(awk -v t="$1" '$1 == t { print $2; exit }' "$root/fuzz/max_len.txt" 2>/dev/null || true)
  echo "${bytes:-4096}"
}

limits=(-timeout="$timeout_s" -malloc_limit_mb="$malloc_mb" -rss_limit_mb="$rss_mb")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
findings="$root/build/fuzz/findings"

# The scratch folders a target's log names (kept by a run that found
# something), one line each.
kept_folders() {
  grep -h -o '^fuzz scratch folder: [^ ]*' "$1" 2>/dev/null | sed 's/^fuzz scratch folder: /  scratch folder kept: /' || true
}

# One target: its seeds, then the timed run. Its report goes to $2 and, when
# it found something, the file $2.failed is made. Each target has a scratch
# folder of its own, so that targets run side by side.
check_target() {
  local target=$1 report=$2 name seeds log scratch longest max_len dict start=$SECONDS
  local -a seed_files failing options
  name="$(basename "$target")"
  seeds="$(seeds_of "$name")"
  scratch="$work/$name"
  mkdir -p "$scratch/run"
  log="$scratch/log"
  mapfile -t seed_files < <(find "$seeds" -type f 2>/dev/null | sort)
  if [ ${#seed_files[@]} -eq 0 ]; then
    echo "$name: FUZZ FINDING: no seeds in $seeds" >"$report"
    : >"$report.failed"
    return
  fi

  # Every seed once, whole (no length limit), as a regression case.
  if ! (cd "$scratch/run" && "$target" "${limits[@]}" -artifact_prefix="$scratch/" "${seed_files[@]}") >"$log" 2>&1; then
    # A leak is reported when the process ends, after the last seed, so the
    # seeds are run one by one again to name each that fails.
    failing=()
    for seed in "${seed_files[@]}"; do
      (cd "$scratch/run" && "$target" "${limits[@]}" -artifact_prefix="$scratch/" "$seed") >"$log.one" 2>&1 || {
        failing+=("$seed")
        mv "$log.one" "$log"
      }
    done
    {
      if [ ${#failing[@]} -eq 0 ]; then
        echo "$name: FUZZ FINDING in its seeds run together (each passes alone) after $((SECONDS - start)) s:"
      else
        echo "$name: FUZZ FINDING in the seed(s) ${failing[*]} after $((SECONDS - start)) s:"
      fi
      kept_folders "$log"
      tail -40 "$log"
    } >"$report"
    : >"$report.failed"
    return
  fi

  # The timed run: new inputs go to a scratch folder, the seeds are read only.
  longest=$(stat -c %s "${seed_files[@]}" | sort -n | tail -1)
  max_len=$(max_len_of "$name")
  max_len=$(( longest > max_len ? longest : max_len ))
  options=(-max_len="$max_len")
  dict="$root/fuzz/dict/$name.dict"
  [ -f "$dict" ] && options+=(-dict="$dict")
  mkdir -p "$scratch/new" "$findings/$name"
  if (cd "$scratch/run" && "$target" "${limits[@]}" -artifact_prefix="$findings/$name/" -max_total_time="$seconds" \
        "${options[@]}" "$scratch/new" "$seeds") >"$log" 2>&1; then
    echo "$name: ${#seed_files[@]} seeds pass; $(grep -E '^Done' "$log" || echo done); $((SECONDS - start)) s" >"$report"
    rmdir "$findings/$name" 2>/dev/null || true
  else
    {
      echo "$name: FUZZ FINDING (input kept in $findings/$name/) after $((SECONDS - start)) s:"
      kept_folders "$log"
      tail -40 "$log"
    } >"$report"
    : >"$report.failed"
  fi
  rm -rf "${scratch:?}"
}

# The targets run side by side, QZ_FUZZ_JOBS at a time (default: the number
# of cores; each libFuzzer run uses one). Only this shell prints, a
# target's report once the target has ended, so that the lines of two
# targets never mix.
jobs_max=${QZ_FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
reports="$work/reports"
mkdir -p "$reports"
targets=()
for target in "$root"/build/fuzz/bin/fuzz_*; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  if [ ${#only[@]} -gt 0 ] && [[ ! " ${only[*]} " =~ " ${name} " ]]; then continue; fi
  targets+=("$target")
done
declare -A report_of=() name_of=()
ended=0
# Said before the first target starts, so that a watcher knows the stage is
# alive until the first report.
if [ ${#targets[@]} -gt 0 ]; then
  echo "fuzz targets to run: ${#targets[@]}, at most $jobs_max at a time; each its seeds, then $seconds s of fuzzing"
fi
# Prints the report of the target run by process $1, each line numbered by
# the targets ended so far. A check that ended without its report (it
# stopped on an error of its own) counts as a finding.
print_report() {
  local report=${report_of[$1]}
  ended=$((ended + 1))
  if [ ! -s "$report" ]; then
    echo "${name_of[$1]}: FUZZ FINDING: its check ended without a report" >"$report"
    : >"$report.failed"
  fi
  sed "s|^|[$ended/${#targets[@]}] |" "$report"
  unset "report_of[$1]" "name_of[$1]"
}
# Waits for one target to end and prints its report.
finish_one() {
  local pid rc
  while :; do
    pid=""
    wait -n -p pid && rc=0 || rc=$?
    if [ -n "$pid" ] && [ -n "${report_of[$pid]+set}" ]; then
      break
    fi
    if [ -z "$pid" ] && [ "$rc" -eq 127 ]; then
      # No child left to wait for: whatever is listed has ended.
      for pid in "${!report_of[@]}"; do
        print_report "$pid"
      done
      return 0
    fi
  done
  print_report "$pid"
}
ran=0
for target in "${targets[@]}"; do
  ran=$((ran + 1))
  report="$reports/$(printf '%04d' "$ran")"
  check_target "$target" "$report" &
  report_of[$!]=$report
  name_of[$!]=$(basename "$target")
  if [ "${#report_of[@]}" -ge "$jobs_max" ]; then
    finish_one
  fi
done
while [ "${#report_of[@]}" -gt 0 ]; do
  finish_one
done
status=0
found=()
for report in "$reports"/[0-9][0-9][0-9][0-9]; do
  [ -f "$report" ] || continue
  if [ -f "$report.failed" ]; then
    status=1
    found+=("$(head -1 "$report" | cut -d: -f1)")
  fi
done
if [ "$ran" -eq 0 ]; then
  echo "no fuzz target found in build/fuzz/bin"
  status=1
elif [ "$status" -ne 0 ]; then
  echo "fuzz targets with a finding: ${found[*]} (of $ran run)"
else
  echo "fuzz targets passed: $ran"
fi
exit "$status"
