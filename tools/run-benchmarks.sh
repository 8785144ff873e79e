#!/usr/bin/env bash
# Builds every benchmark in the optimised configuration (release preset,
# build/release, -O3 -DNDEBUG) and runs each one briefly, then checks every
# ratio it reports (an operation's time over its floor's, "<floor>_ratio")
# against the ceiling the table below gives it. A benchmark that fails, a
# ratio over its ceiling, or a ratio the table does not know fails the run.
#
# Usage: tools/run-benchmarks.sh [--no-build] [--full] [program ...]
#   --no-build  run what build/release/bin holds
#   --full      every size (the short run leaves out the drawing file's
#               10^7-word models, 115 MB of scratch files)
#   program     only these (e.g. pack_bench); default all of them
# Each size runs the fewest rounds the benchmark library allows (a minimum
# time of 0.01 s per benchmark), so its ratio is the mean of a few rounds,
# often of one; a benchmark whose single round swings sets a longer
# minimum of its own (the line store 0.05 s, the drawing file 0.1 s, the
# element transform 0.5 s, whose smallest floor is a few microseconds). A
# size that ran fewer than 5 rounds (a round takes over 2 ms, or the
# benchmark fixes its rounds) is run 4 times more (in one more process,
# one repetition after the other) and checked by the median of its 5
# ratios: one round of file I/O or of a model's first walk swings several
# times from run to run on a shared machine, the median of five far less.
#
# Every size has a ceiling of its own (the table below): three times the
# highest median of 24 runs of this script with --full, rounded up to two
# significant digits. The runs were pinned to two cores (taskset -c 14,15)
# of a 16-core machine whose other 12 cores ran the builds and tests of
# other engineers, in two sets twenty minutes apart, each of six runs with
# nothing else on the two cores next to them and six with a busy loop and a
# memory-streaming loop on those two: load average 3.7 to 11.3 for the
# first kind, 4.8 to 11.3 for the second (the machine's own load swung more
# than the loops add). A size's highest median with the loops was 0.62 to
# 1.5 times its highest without, the same on the median of all sizes: the
# ratios are of CPU time, floor and operation timed in the same rounds
# (qzprvgen's of whole child processes by the wall clock). So a loaded
# machine or a cold file cache stays under a ceiling, while a size that
# became several times slower goes over, whichever size it is (a small
# qzprvgen run is checked against 30, a large one against 61).
# trelem_bench's ceilings were set again the same way when its floor became
# 32 memmoves in a row per round (each size run for at least 0.5 s), from 12
# runs of this script for trelem_bench alone, pinned to two cores
# (taskset -c 14,15), six with nothing else on them and six with the two
# loops: load average 7.2 to 9.6.
#
# bench_qzhost's ceiling is no such multiple: its ratio is the cost of the
# host's supervision (docs/host.md), which is to stay at 1.2 or less
# against the unsupervised host of commit 4f5010a; its floor, the same run
# in one process, cost 0.96 to 1.02 times that host in 300 alternating
# runs of both, so the ceiling is the bound over the floor's lower end,
# 1.25. A loaded machine lowers the ratio (the second process's fixed cost
# is a smaller part of a slower run).
#
# Every program prints the benchmark library's "***WARNING*** Library was
# built as DEBUG": it says how the installed library itself was compiled,
# not this build, and none of the library's code runs between the clock
# readings of an operation or a floor. The script leaves that line out of
# each program's output and says so once.
# The JSON output of each program is kept in build/release/bench-results/
# (<program>.json, and <program>.repeats.json for the sizes run again).
# Needs python3 for the check.
# Exit status 0 when every benchmark ran and every ratio is under its
# ceiling, 1 otherwise, 2 for a bad command line.
set -euo pipefail
cd "$(dirname "$0")/.."

# Ceilings: program, benchmark and size (a Python regular expression matched
# from the start of the name, up to a "/" or the end), counter, largest
# ratio allowed. The drawing file's 10^7-word sizes run with --full only.
ceilings='
cnchan_bench      BM_NeighbourSearch               header_walk_ratio    250
cvdimtyp_bench    BM_ConvertTypes/0                convert_ratio        14
cvdimtyp_bench    BM_ConvertTypes/1                convert_ratio        7.6
dmsho_bench       BM_ShowAndNoShow/0               show_ratio           20
dmsho_bench       BM_ShowAndNoShow/1               show_ratio           22
dwio_bench        BM_Save/100000/0                 save_ratio           20
dwio_bench        BM_Save/1000000/0                save_ratio           13
dwio_bench        BM_Save/10000000/0               save_ratio           12
dwio_bench        BM_Save/100000/1                 save_ratio           40
dwio_bench        BM_Save/1000000/1                save_ratio           16
dwio_bench        BM_Save/10000000/1               save_ratio           13
dwio_bench        BM_Load/100000/0                 load_ratio           44
dwio_bench        BM_Load/1000000/0                load_ratio           24
dwio_bench        BM_Load/10000000/0               load_ratio           26
dwio_bench        BM_Load/100000/1                 load_ratio           43
dwio_bench        BM_Load/1000000/1                load_ratio           32
dwio_bench        BM_Load/10000000/1               load_ratio           6.7
dwio_bench        BM_Verify/100000                 verify_ratio         15
dwio_bench        BM_Verify/1000000                verify_ratio         7.7
dwio_bench        BM_Verify/10000000               verify_ratio         6.5
group_bench       BM_WalkSelection/25000/1         scan_and_call_ratio  11
group_bench       BM_WalkSelection/50000/1         scan_and_call_ratio  8.7
group_bench       BM_WalkSelection/100000/1        scan_and_call_ratio  17
group_bench       BM_WalkSelection/25000/1000      scan_and_call_ratio  4.3
group_bench       BM_WalkSelection/50000/1000      scan_and_call_ratio  4.2
group_bench       BM_WalkSelection/100000/1000     scan_and_call_ratio  4.4
group_bench       BM_AddAndRemove/25000/2          bit_set_clear_ratio  28
group_bench       BM_AddAndRemove/50000/2          bit_set_clear_ratio  25
group_bench       BM_AddAndRemove/100000/2         bit_set_clear_ratio  22
group_bench       BM_AddAndRemove/25000/1000       bit_set_clear_ratio  28
group_bench       BM_AddAndRemove/50000/1000       bit_set_clear_ratio  25
group_bench       BM_AddAndRemove/100000/1000      bit_set_clear_ratio  22
group_bench       BM_RemoveAllOfSparse/25000/100   bit_clear_ratio      23
group_bench       BM_RemoveAllOfSparse/50000/100   bit_clear_ratio      22
group_bench       BM_RemoveAllOfSparse/100000/100  bit_clear_ratio      18
hzvt_bench        BM_HorizontalPreviewEvents       preview_ratio        20
model_build_bench BM_StoreLines/25000              append_ratio         35
model_build_bench BM_StoreLines/50000              append_ratio         37
model_build_bench BM_StoreLines/100000             append_ratio         22
model_build_bench BM_SetsSharingAMember/2500       append_ratio         58
model_build_bench BM_SetsSharingAMember/5000       append_ratio         59
model_build_bench BM_SetsSharingAMember/10000      append_ratio         55
nls_cnvmain_bench BM_CnvmainSaveAndLoad/25000      table_walk_ratio     5.7
nls_cnvmain_bench BM_CnvmainSaveAndLoad/50000      table_walk_ratio     6
nls_cnvmain_bench BM_CnvmainSaveAndLoad/100000     table_walk_ratio     5.1
nls_cnvmain_bench BM_IconvPeer/25000               table_walk_ratio     17
nls_cnvmain_bench BM_IconvPeer/50000               table_walk_ratio     18
nls_cnvmain_bench BM_IconvPeer/100000              table_walk_ratio     17
offset_bench      BM_ChainOffset/25                chain_walks_ratio    6.5
offset_bench      BM_ChainOffset/25                header_walk_ratio    130
offset_bench      BM_ChainOffset/50                chain_walks_ratio    7.2
offset_bench      BM_ChainOffset/50                header_walk_ratio    230
offset_bench      BM_ChainOffset/100               chain_walks_ratio    7.9
offset_bench      BM_ChainOffset/100               header_walk_ratio    510
overlay_bench     BM_OverlayCall                   overlay_ratio        3.1
pack_bench        BM_DataCompaction/25000          memmove_ratio        26
pack_bench        BM_DataCompaction/50000          memmove_ratio        14
pack_bench        BM_DataCompaction/100000         memmove_ratio        8.8
pack_bench        BM_HeaderCompaction/25000        header_pass_ratio    120
pack_bench        BM_HeaderCompaction/50000        header_pass_ratio    180
pack_bench        BM_HeaderCompaction/100000       header_pass_ratio    120
trelem_bench      BM_MoveSetInPlace/2500           memmove_ratio        530
trelem_bench      BM_MoveSetInPlace/5000           memmove_ratio        590
trelem_bench      BM_MoveSetInPlace/10000          memmove_ratio        450
trelem_bench      BM_MoveSetInPlace/20000          memmove_ratio        230
trelem_bench      BM_CopySet/2500                  memmove_ratio        1500
trelem_bench      BM_CopySet/5000                  memmove_ratio        1500
trelem_bench      BM_CopySet/10000                 memmove_ratio        1200
trelem_bench      BM_CopySet/20000                 memmove_ratio        610
window_bench      BM_WindowToGroup                 bitmap_walk_ratio    210
bench_qzprvgen    BM_Run/100                       read_write_ratio     30
bench_qzprvgen    BM_Run/1000                      read_write_ratio     41
bench_qzprvgen    BM_Run/10000                     read_write_ratio     61
bench_qzhost      BM_SampleScenario                unsupervised_ratio   1.25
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

# Checks every "<floor>_ratio" counter of a program's JSON results (the
# files given after the program's name, whose runs of one size are taken
# together) against the ceilings (in $CEILINGS): the median of a size's
# readings, one per run. Prints one line per ratio; exits 1 when one is
# over its ceiling, has none, or a benchmark reported an error.
check='
import json, os, re, statistics, sys
program, paths = sys.argv[1], sys.argv[2:]
rows = [l.split() for l in os.environ["CEILINGS"].splitlines() if l.split()]
rows = [(r[1], r[2], float(r[3])) for r in rows if r[0] == program]
bad = 0
sizes = {}
for path in paths:
    with open(path) as f:
        for run in json.load(f)["benchmarks"]:
            if run.get("run_type") == "aggregate":
                continue
            sizes.setdefault(run.get("run_name", run["name"]), []).append(run)
for name, runs in sizes.items():
    errors = [r for r in runs if r.get("error_occurred")]
    if errors:
        message = errors[0].get("error_message", "")
        print(f"  {name}: FAILED: {message}")
        bad += 1
        continue
    counters = sorted({k for r in runs for k in r if k.endswith("_ratio")})
    for counter in counters:
        values = [r[counter] for r in runs if counter in r]
        value = statistics.median(values)
        readings = ""
        if len(values) > 1:
            readings = f" (median of {len(values)}: " + " ".join(f"{v:.2f}" for v in values) + ")"
        limit = [c for n, k, c in rows if k == counter and re.match(n + "(/|$)", name)]
        if not limit:
            print(f"  {name}: {counter} {value:.2f}{readings} has no ceiling in tools/run-benchmarks.sh")
            bad += 1
        elif value > limit[0]:
            print(f"  {name}: {counter} {value:.2f}{readings} OVER its ceiling {limit[0]:g}")
            bad += 1
        else:
            print(f"  {name}: {counter} {value:.2f}{readings}, ceiling {limit[0]:g}")
sys.exit(1 if bad else 0)
'

# The sizes of a program's results that ran fewer than 5 rounds, as one
# filter of whole names for the benchmark library.
few_rounds='
import json, re, sys
with open(sys.argv[1]) as f:
    runs = json.load(f)["benchmarks"]
names = [r["name"] for r in runs
         if r.get("run_type") != "aggregate" and not r.get("error_occurred") and r.get("iterations", 0) < 5]
if names:
    print("^(" + "|".join(re.escape(n) for n in names) + ")$")
'

# The benchmark library's notice that it was built as DEBUG speaks of the
# installed library, not of this build: it is left out of every program's
# output, and said once here.
debug_notice='^\*\*\*WARNING\*\*\* Library was built as DEBUG'
echo "(Each program's \"***WARNING*** Library was built as DEBUG\" is left out below: it says how"
echo " the installed benchmark library was compiled, not this release build, -O3 -DNDEBUG.)"

results=build/release/bench-results
mkdir -p "$results"
failed=()
for program in "${programs[@]}"; do
  args=(--benchmark_min_time=0.01 --benchmark_out_format=json)
  filter=""
  if [ "$full" -eq 0 ] && [ "$program" = dwio_bench ]; then
    filter="/(100000|1000000)(/|$)"
  fi
  echo
  echo "== $program"
  outputs=("$results/$program.json")
  rm -f "$results/$program.repeats.json"
  if ! "$bin/$program" "${args[@]}" ${filter:+"--benchmark_filter=$filter"} "--benchmark_out=${outputs[0]}" 2>&1 |
      sed "/$debug_notice/d"; then
    failed+=("$program (it failed)")
    continue
  fi
  # The sizes that ran fewer than 5 rounds, 4 times more in one process
  # (its table is not shown: the check below lists every reading).
  repeat=$(python3 -c "$few_rounds" "${outputs[0]}")
  if [ -n "$repeat" ]; then
    outputs+=("$results/$program.repeats.json")
    if ! "$bin/$program" "${args[@]}" "--benchmark_filter=$repeat" --benchmark_repetitions=4 \
        "--benchmark_out=${outputs[1]}" >/dev/null 2>&1; then
      failed+=("$program (it failed)")
      continue
    fi
  fi
  if ! CEILINGS=$ceilings python3 -c "$check" "$program" "${outputs[@]}"; then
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
