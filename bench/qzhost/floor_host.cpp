// qzhost_floor: the floor of the host program's benchmark (bench_qzhost):
// a scenario run as qzhost runs it, but in the one process the user
// started, as the host ran before it was supervised: the same command-line
// checks of the outputs, the same reading of the scenario, the same
// outputs (work files put in place at the end) and the same run, without
// the runner, its report channel or its relayed streams.
//
//   qzhost_floor SCENARIO [--transcript FILE] [--dump FILE] [--svg FILE]
//
// Exit status: the run's (0, 1 or 2), 2 also when an output could not be
// put in place. Not for users: it guards nothing against a library.
//
// Workload: one scenario per process.
#include <array>
#include <iostream>
#include <string>
#include <string_view>

#include "host/host.h"
#include "host/outputs.h"

int main(int argc, char** argv) {
  qz::host::OutputSet outputs;
  std::string scenario;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const int which = a == "--transcript" ? 0 : a == "--dump" ? 1 : a == "--svg" ? 2 : -1;
    if (which >= 0 && i + 1 < argc) {
      outputs[static_cast<std::size_t>(which)].path = argv[++i];
    } else if (scenario.empty() && which < 0) {
      scenario = a;
    } else {
      std::cerr << "usage: qzhost_floor SCENARIO [--transcript FILE] [--dump FILE] [--svg FILE]\n";
      return qz::host::kHostBadInput;
    }
  }
  if (!outputs.check_names(qz::host::open_descriptors({}))) return qz::host::kHostBadInput;
  qz::host::LoadedScenario loaded;
  if (const int status = qz::host::load_scenario_file(scenario, loaded, std::cerr); status != qz::host::kHostOk) {
    return status;
  }
  if (!outputs.check_against_inputs(loaded.inputs) || !outputs.open()) return qz::host::kHostBadInput;
  // Each output's own stream, or the one it shares.
  const auto stream = [&](std::size_t slot) -> std::ostream* {
    if (!outputs.named(slot)) return nullptr;
    const int shares = outputs[slot].shares;
    return (shares >= 0 ? outputs[static_cast<std::size_t>(shares)] : outputs[slot]).out.get();
  };
  qz::host::HostOutputs host;
  host.transcript = stream(0);
  host.dump = stream(1);
  host.svg = stream(2);
  const int status = qz::host::run_loaded(loaded, host, std::cerr);
  if (status == qz::host::kHostBadInput) {
    outputs.discard();
    return status;
  }
  return outputs.finish() == qz::host::kHostOk ? status : qz::host::kHostBadInput;
}
