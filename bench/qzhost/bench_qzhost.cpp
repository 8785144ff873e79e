// Benchmark of a whole qzhost run: the sample drafting scenario
// (tools/sample/dimensions.scn) with its transcript and dump written to
// files, as a user runs it. Its floor is the same run in one process
// (qzhost_floor, floor_host.cpp: the host's reading, outputs and run
// without the supervisor), so that the ratio is what supervising costs: a
// second process, its start and end, the records and streams passed
// through it. Both are whole child processes, timed by their CPU time (user
// and system, of the process and the processes it waited for: the runner
// is the supervisor's), which a loaded machine stretches far less than the
// wall clock; they run in turn in every round, first one then the other,
// after one untimed run of each that warms the file cache. A run's CPU
// time is a few milliseconds and swings by a fifth on a shared machine,
// and the machine's state drifts from round to round: the ratio counter
// "unsupervised_ratio" is the median of the rounds' ratios (qzhost's run
// over the floor's run of the same round), with "qzhost_ms" and
// "floor_ms" the medians of each one's runs.
//
// Workload: 400 rounds of two runs of a few milliseconds each.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/scratch_folder.h"

namespace {

// Runs `program` on the sample scenario in `folder` (transcript and dump
// to files there, standard output and error to /dev/null, no descriptor
// above 2). Result: its CPU seconds, -1 when it could not be started or
// did not end with status 0.
double run_seconds(const char* program, const std::filesystem::path& folder) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return -1.0;
  int r = posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (r == 0) r = posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (r == 0) r = qz::test::add_close_inherited_descriptors(actions);
  const std::string where = folder.string();
  if (r == 0) r = posix_spawn_file_actions_addchdir_np(&actions, where.c_str());
  std::string name = program, scenario = QZHOST_SAMPLE, t = "--transcript", tf = "out.txt", d = "--dump",
              df = "out.dump";
  char* argv[] = {name.data(), scenario.data(), t.data(), tf.data(), d.data(), df.data(), nullptr};
  std::string no_leaks = "ASAN_OPTIONS=detect_leaks=0";
  std::vector<char*> env = {no_leaks.data()};
  for (char** e = environ; *e != nullptr; ++e) {
    if (!std::string_view(*e).starts_with("ASAN_OPTIONS=")) env.push_back(*e);
  }
  env.push_back(nullptr);
  pid_t pid = -1;
  if (r == 0) r = posix_spawn(&pid, program, &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (r != 0) return -1.0;
  int status = 0;
  struct rusage ru {};
  if (wait4(pid, &status, 0, &ru) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
  return seconds(ru.ru_utime) + seconds(ru.ru_stime);
}

double median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

void BM_SampleScenario(benchmark::State& state) {
  const std::filesystem::path folder = qz::test::make_scratch_folder("qzhostbench");
  std::vector<double> host, floor;
  if (run_seconds(QZHOST_FLOOR, folder) < 0 || run_seconds(QZHOST_PROGRAM, folder) < 0) {
    state.SkipWithError("the untimed first runs failed");
  }
  bool host_first = true;
  for (auto _ : state) {
    double h = 0.0, f = 0.0;
    if (host_first) {
      h = run_seconds(QZHOST_PROGRAM, folder);
      f = run_seconds(QZHOST_FLOOR, folder);
    } else {
      f = run_seconds(QZHOST_FLOOR, folder);
      h = run_seconds(QZHOST_PROGRAM, folder);
    }
    host_first = !host_first;
    if (h < 0 || f < 0) {
      state.SkipWithError(h < 0 ? "a qzhost run failed" : "a floor run failed");
      break;
    }
    host.push_back(h);
    floor.push_back(f);
    state.SetIterationTime(h);
  }
  std::vector<double> ratios;
  for (std::size_t k = 0; k < host.size(); ++k) {
    if (floor[k] > 0.0) ratios.push_back(host[k] / floor[k]);
  }
  if (!ratios.empty()) {
    state.counters["qzhost_ms"] = 1e3 * median(host);
    state.counters["floor_ms"] = 1e3 * median(floor);
    state.counters["unsupervised_ratio"] = median(ratios);
  }
  qz::test::remove_scratch_folder(folder);
}

BENCHMARK(BM_SampleScenario)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);

}  // namespace

BENCHMARK_MAIN();
