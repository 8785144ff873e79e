#!/usr/bin/env bash
# Builds every benchmark in the optimised configuration (release preset,
# build/release) and runs each one briefly, then checks every ratio it
# reports (an operation's time over its floor's, "<floor>_ratio") against
# the ceiling the table below gives it. A benchmark that fails, a ratio
# over its ceiling, or a ratio the table does not know fails the run.
#
# Usage: tools/run-benchmarks.sh [--no-build] [--full] [program ...]
#   --no-build  run what build/release/bin holds
#   --full      every size (the short run leaves out the drawing file's
#               10^7-word models, 115 MB of scratch files)
#   program     only these (e.g. pack_bench); default all of them
# The rounds are the fewest the benchmark library allows (a minimum time of
# 0.01 s per benchmark), so each ratio is the mean of a few rounds, often
# one. The ceilings are about three times the highest ratio of such a short
# run on three cores of a shared machine (load average about 26 on 8
# cores), the sizes of a benchmark taken together: a loaded machine or a
# cold file cache stays under them, an operation that became several times
# slower goes over. The drawing file's load and save ratios swing most (a
# single round of file I/O). The JSON output of each program is kept
# in build/release/bench-results/. Needs python3 for the check.
# Exit status 0 when every benchmark ran and every ratio is under its
# ceiling, 1 otherwise, 2 for a bad command line.
set -euo pipefail
cd "$(dirname "$0")/.."

# Ceilings: program, benchmark name (a Python regular expression matched
# from the start), counter, largest ratio allowed.
ceilings='
cnchan_bench      BM_NeighbourSearch       header_walk_ratio    200
cvdimtyp_bench    BM_ConvertTypes          convert_ratio        15
dmsho_bench       BM_ShowAndNoShow/0/      show_ratio           150
dmsho_bench       BM_ShowAndNoShow/1/      show_ratio           20
dwio_bench        BM_Save                  save_ratio           30
dwio_bench        BM_Load                  load_ratio           100
dwio_bench        BM_Verify                verify_ratio         30
group_bench       BM_WalkSelection         scan_and_call_ratio  12
group_bench       BM_AddAndRemove          bit_set_clear_ratio  30
group_bench       BM_RemoveAllOfSparse     bit_clear_ratio      25
hzvt_bench        BM_HorizontalPreview     preview_ratio        8
model_build_bench BM_StoreLines            append_ratio         5
model_build_bench BM_SetsSharingAMember    append_ratio         65
nls_cnvmain_bench BM_CnvmainSaveAndLoad    table_walk_ratio     6
nls_cnvmain_bench BM_IconvPeer             table_walk_ratio     20
offset_bench      BM_ChainOffset           chain_walks_ratio    4
offset_bench      BM_ChainOffset           header_walk_ratio    200
overlay_bench     BM_OverlayCall           overlay_ratio        1.5
pack_bench        BM_DataCompaction        memmove_ratio        25
pack_bench        BM_HeaderCompaction      header_pass_ratio    650
trelem_bench      BM_MoveSetInPlace        memmove_ratio        270
trelem_bench      BM_CopySet               memmove_ratio        540
window_bench      BM_WindowToGroup         bitmap_walk_ratio    1300
bench_qzprvgen    BM_Run                   read_write_ratio     25
'

build=1
full=0
only=()
for arg in "$@"; do
  case $arg in
    --no-build) build=0 ;;
    --full) full=1 ;;
    -*) echo "run-benchmarks: unknown option $arg" >&2; exit 2 ;;
    *) only+=("$arg") ;;
  esac
done
command -v python3 >/dev/null || { echo "run-benchmarks: python3 is needed for the check" >&2; exit 2; }

programs=()
while read -r program _; do
  [ -n "$program" ] || continue
  [[ " ${programs[*]} " == *" $program "* ]] || programs+=("$program")
done <<<"$ceilings"
if [ ${#only[@]} -gt 0 ]; then
  for p in "${only[@]}"; do
    [[ " ${programs[*]} " == *" $p "* ]] || { echo "run-benchmarks: no benchmark $p" >&2; exit 2; }
  done
  programs=("${only[@]}")
fi

bin=build/release/bin
if [ "$build" -eq 1 ]; then
  echo "== configure and build (release preset): ${programs[*]}"
  cmake --preset release >/dev/null
  # One compile per core: on two cores ninja's default of four at a time
  # takes a fifth longer.
  cmake --build --preset release --parallel "$(nproc 2>/dev/null || echo 2)" --target "${programs[@]}"
fi

# Checks every "<floor>_ratio" counter of a program's JSON results against
# the ceilings (in $CEILINGS); prints one line per ratio, exits 1 when one
# is over its ceiling, has none, or a benchmark reported an error.
check='
import json, os, re, sys
program, path = sys.argv[1], sys.argv[2]
rows = [l.split() for l in os.environ["CEILINGS"].splitlines() if l.split()]
rows = [(r[1], r[2], float(r[3])) for r in rows if r[0] == program]
bad = 0
with open(path) as f:
    runs = json.load(f)["benchmarks"]
for run in runs:
    name = run["name"]
    if run.get("error_occurred"):
        message = run.get("error_message", "")
        print(f"  {name}: FAILED: {message}")
        bad += 1
        continue
    if run.get("run_type") == "aggregate":
        continue
    for counter, value in sorted(run.items()):
        if not counter.endswith("_ratio"):
            continue
        limit = [c for n, k, c in rows if k == counter and re.match(n, name)]
        if not limit:
            print(f"  {name}: {counter} {value:.2f} has no ceiling in tools/run-benchmarks.sh")
            bad += 1
        elif value > limit[0]:
            print(f"  {name}: {counter} {value:.2f} OVER its ceiling {limit[0]:g}")
            bad += 1
        else:
            print(f"  {name}: {counter} {value:.2f} (ceiling {limit[0]:g})")
sys.exit(1 if bad else 0)
'

results=build/release/bench-results
mkdir -p "$results"
failed=()
for program in "${programs[@]}"; do
  args=(--benchmark_min_time=0.01 "--benchmark_out=$results/$program.json" --benchmark_out_format=json)
  if [ "$full" -eq 0 ] && [ "$program" = dwio_bench ]; then
    args+=("--benchmark_filter=/(100000|1000000)(/|$)")
  fi
  echo
  echo "== $program"
  if ! "$bin/$program" "${args[@]}"; then
    failed+=("$program (it failed)")
    continue
  fi
  if ! CEILINGS=$ceilings python3 -c "$check" "$program" "$results/$program.json"; then
    failed+=("$program")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo
  echo "benchmarks failed: ${failed[*]}"
  exit 1
fi
echo
echo "benchmarks passed: ${#programs[@]} programs, every ratio under its ceiling (results in $results)"
