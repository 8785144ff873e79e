// The host program's run of a scenario (format in scenario.h): fills the
// host settings, loads the further libraries, builds the model, runs each
// module entry or service call under the run checks (run_checks.h) and
// writes the transcript, the model dump and the picture (model_view.h).
//
// Order: the code pages first (national language support keeps the
// language it first finds for the whole process), then the drives, the
// further libraries and the lookup of every name to call (a name that no
// loaded library exports is a scenario fault, found before anything runs),
// then the model (opened as model 1, current and active, and built from its
// description), then the units and common-block fields, then the runs in
// order. The first run that fails a check ends the runs; the outputs are
// written in every case once the model is built.
//
// Workload: one scenario per process (the stand-ins keep process state).
#pragma once

#include <ostream>
#include <string>

#include "scenario.h"

namespace qz::host {

// Where the outputs go; nullptr: not written.
struct HostOutputs {
  std::ostream* transcript = nullptr;  // the dialogue records of each run
  std::ostream* dump = nullptr;        // the model dump after the runs
  std::ostream* svg = nullptr;         // the picture after the runs
};

// Exit codes of the host program.
inline constexpr int kHostOk = 0;         // every run passed its checks
inline constexpr int kHostRunFailed = 1;  // a run failed a check
inline constexpr int kHostBadInput = 2;   // a bad scenario, model description, script or library

// Runs a scenario read from `source` (its name in messages; relative paths
// are taken from its folder). Faults go to `errors` as
// "FILE:LINE: what" lines. Result: one of the exit codes above.
int run_scenario(const Scenario& scenario, const std::string& source, const HostOutputs& outputs,
                 std::ostream& errors);

// Reads the scenario file at `path` and runs it.
int run_scenario_file(const std::string& path, const HostOutputs& outputs, std::ostream& errors);

}  // namespace qz::host
