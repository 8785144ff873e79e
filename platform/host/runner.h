// The runner's side of the fork and its run: the process the supervisor
// (supervisor.h) made to run the scenario and so the libraries under test.
// It holds no output, no work file and no descriptor of the user's but
// what it reads: its standard output and error are the supervisor's (pipes
// it reads, or /dev/null), every descriptor the user opened that holds an
// output's file is put on /dev/null, and each output's bytes go to the
// supervisor as records through the report channel (runner_channel.h).
// Its ends are those of process_ends.h.
//
// Workload: one runner per qzhost process.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <span>

#include "host.h"
#include "outputs.h"

namespace qz::host {

// What the supervisor hands the runner at the fork. Every descriptor here
// is the runner's to take over or close.
struct RunnerStart {
  int reports = -1;    // the report channel's end to write
  int out = -1;        // what becomes the runner's standard output: a pipe the supervisor reads, or /dev/null
  int err = -1;        // what becomes its standard error: a pipe the supervisor reads
  std::uint64_t key = 0;                          // the run's key, in every record
  pid_t supervisor = 0;                           // the process that made the runner
  std::atomic<std::uint32_t>* claim = nullptr;    // the run's end claim, in memory shared with the supervisor
  std::span<const int> on_dev_null;  // descriptors of the user's that hold an output's file: /dev/null in the runner
  bool line_buffered = false;  // the runner's standard output is passed on to a terminal: line-buffered, as there
};

// In the child right after the fork: makes the runner the leader of a
// process group of its own (every process a called function forks is in
// it, and the supervisor ends the group with the run), lets go of every
// output's descriptor and work file unwritten, puts `start.out` and
// `start.err` on descriptors 1 and 2 (standard output line-buffered where
// `start.line_buffered`, as the C library does on a terminal, else fully
// buffered as on any pipe) and /dev/null on each descriptor of
// `start.on_dev_null`, ties the
// runner's end to its supervisor's (PR_SET_PDEATHSIG; a runner whose
// parent is already gone ends with kHostRunFailed), opens the report
// channel and installs the runner's ends (install_process_ends). A
// descriptor that cannot be put so ends the runner with kHostRunFailed
// before anything of a library runs (the supervisor then says the run
// ended without a verdict).
void become_runner(OutputSet& outputs, const RunnerStart& start);

// The run in the runner: first the project's libraries are loaded (the
// deliverables and the platform stand-ins; only the runner holds the
// deliverables, so that the supervisor that forks it maps none of them);
// where they cannot be, that is said ("qzhost: the project's libraries
// could not be loaded (REASON); no output file is replaced") and the
// result is kHostBadInput, nothing of the scenario run. Then the scenario
// is run with each named output's bytes
// sent to the supervisor (outputs on one stream share a buffer, so their
// bytes keep their order), the verdict reported last. Result: the run's
// status, kHostOk, kHostRunFailed or kHostBadInput; an exception out of the
// run is said ("qzhost: FILE:LINE: call N NAME (line L) threw an
// exception (WHAT); no output file is replaced") and gives kHostRunFailed
// with no output written.
int run_as_runner(const LoadedScenario& loaded, OutputSet& outputs, bool records);

}  // namespace qz::host
