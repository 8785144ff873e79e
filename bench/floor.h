// Timing of an operation against its floor in the same run: every round
// times the floor and then the operation, each with its own set-up left out
// of the clock, so that both see the same state of a loaded machine. Both
// are timed by the thread's CPU clock, which a loaded machine does not
// stretch by preempting the benchmark. The benchmark's time is the
// operation's (manual time); the counters give the floor's time per round
// and the ratio of the two totals. The clock's own cost (the median of
// timing nothing) is taken off every reading; rounds should still take
// tens of microseconds, so that what is left of it stays small. A benchmark
// whose fair floor is more than one plain pass may time several floors in
// the same rounds and report a ratio to each. A floor of a few microseconds
// (a pass over data that fits a core's cache) is timed over several passes
// in a row and the reading divided by their number: one such pass is thrown
// off by a few microseconds of anything else, and a reading of one pass
// samples the machine's state for far less time than the operation does.
//
// Workload: one call per benchmark run; the rounds are as many as the
// benchmark library asks for.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace qz::bench {

// CPU seconds of this thread so far.
inline double thread_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// CPU seconds that `work` takes, clock included.
template <class Work>
double seconds_of(Work&& work) {
  const double t0 = thread_seconds();
  work();
  return thread_seconds() - t0;
}

// The median reading of timing nothing.
inline double clock_cost() {
  std::array<double, 101> t{};
  for (double& x : t) x = seconds_of([] {});
  std::nth_element(t.begin(), t.begin() + 50, t.end());
  return t[50];
}

// One floor of a benchmark: what its counters are called and the work it
// times.
struct Floor {
  std::string name;            // counters "<name>_ratio" and "<name>_us"
  std::function<void()> work;  // the floor's work of one round
  int passes = 1;              // times work runs in a row in one reading, which is divided by it
};

// Runs the rounds of `state` (registered with UseManualTime). Each round
// calls prepare() and times each floor in turn (a floor of several passes
// as one reading of that many runs of its work, divided by their number),
// then calls prepare() again and times op(). op() returns an empty string on success or the reason of
// a failure, which fails the benchmark. Reports, for each floor,
// "<name>_ratio" (operation / floor) and "<name>_us" (the floor per
// round); returns the operation's mean seconds per round (0 when it failed
// or did not run).
template <class Prepare, class Op>
double against_floors(benchmark::State& state, Prepare&& prepare, std::span<const Floor> floors, Op&& op) {
  static const double kClock = clock_cost();
  auto reading = [](double t) { return std::max(0.0, t - kClock); };
  std::vector<double> floor_total(floors.size(), 0.0);
  double op_total = 0.0;
  bool failed = false;
  for (auto _ : state) {
    for (std::size_t k = 0; k < floors.size(); ++k) {
      const int passes = std::max(1, floors[k].passes);
      prepare();
      floor_total[k] += reading(seconds_of([&] {
                          for (int p = 0; p < passes; ++p) floors[k].work();
                        })) /
                        passes;
    }
    prepare();
    std::string failure;
    const double t = reading(seconds_of([&] { failure = op(); }));
    if (!failure.empty()) {
      state.SkipWithError(failure.c_str());
      failed = true;
      break;
    }
    op_total += t;
    state.SetIterationTime(t);
  }
  if (failed || state.iterations() == 0) return 0.0;
  const auto rounds = static_cast<double>(state.iterations());
  for (std::size_t k = 0; k < floors.size(); ++k) {
    if (floor_total[k] <= 0.0) return 0.0;
    state.counters[floors[k].name + "_ratio"] = op_total / floor_total[k];
    state.counters[floors[k].name + "_us"] = 1e6 * floor_total[k] / rounds;
  }
  return op_total / rounds;
}

// The same with one floor (timed over `passes` passes a reading), whose
// time per round is reported as "floor_us".
template <class Prepare, class FloorWork, class Op>
double against_floor(benchmark::State& state, const std::string& name, Prepare&& prepare, FloorWork&& floor, Op&& op,
                     int passes = 1) {
  const Floor floors[] = {{name, std::forward<FloorWork>(floor), passes}};
  const double per_round = against_floors(state, prepare, floors, op);
  if (const auto it = state.counters.find(name + "_us"); it != state.counters.end()) {
    state.counters["floor_us"] = it->second;
    state.counters.erase(it);
  }
  return per_round;
}

}  // namespace qz::bench
