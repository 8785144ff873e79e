// qzhost: the stand-in of the host drafting program. Runs a scenario file
// (host settings, a model, module entries and service calls with scripts of
// user actions; format in scenario.h) and writes the transcript, the model
// dump and an SVG picture of the model, each to a file or to standard output.
//
//   qzhost SCENARIO [--transcript FILE] [--dump FILE] [--svg FILE] [--records]
//
// FILE "-" is standard output (several outputs may name it). Without any
// output option the transcript goes to standard output. --records adds the
// raw words and reals of every record to the dump.
//
// Outputs never lose what they held to a refused scenario: the command
// line is read, every input (the scenario, its model description, its
// scripts, the libraries it loads) read or found and every output checked
// (outputs.h: one that names an input or the same file as another, an
// existing file the user could not open for writing, a descriptor the user
// did not open) before anything runs. Descriptors 0 to 2 that are closed at
// the start are opened on /dev/null, so that no file the host opens takes
// one of them.
//
// The process started then opens the outputs and supervises the one that
// runs the scenario (supervisor.h), which owns no output: the supervisor
// writes what the runner sends and puts the outputs in place only after
// the runner has ended with a verdict it can trust. Where no process can be
// made for the run, it is refused (2), every output as it was.
//
// Exit status: stated once, in the table of docs/host.md ("Exit
// statuses"), which is the end decision of end_decision.h; the codes are
// those of host.h.
//
// Workload: one scenario per process.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <iostream>
#include <string>
#include <string_view>

#include "host.h"
#include "outputs.h"
#include "runner.h"
#include "supervisor.h"

namespace {

constexpr const char* kUsage = "usage: qzhost SCENARIO [--transcript FILE] [--dump FILE] [--svg FILE] [--records]\n";

// Descriptors 0 to 2 that are closed get /dev/null, so that no file the
// program opens takes the place of standard output or error. Result: which
// of them were closed.
std::array<bool, 3> fill_standard_descriptors() {
  std::array<bool, 3> closed{};
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    closed[static_cast<std::size_t>(fd)] = true;
    const int n = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (n >= 0 && n != fd) {
      ::dup2(n, fd);
      ::close(n);
    }
  }
  return closed;
}

}  // namespace

int main(int argc, char** argv) {
  const std::array<bool, 3> closed = fill_standard_descriptors();
  qz::host::OutputSet outputs;
  std::string scenario;
  bool any = false, records = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const int which = a == "--transcript" ? 0 : a == "--dump" ? 1 : a == "--svg" ? 2 : -1;
    if (which >= 0) {
      qz::host::Output& o = outputs[static_cast<std::size_t>(which)];
      if (i + 1 >= argc || !o.path.empty() || argv[i + 1][0] == '\0') {
        std::cerr << kUsage;
        return qz::host::kHostBadInput;
      }
      o.path = argv[++i];
      any = true;
    } else if (a == "--records" && !records) {
      records = true;
    } else if (scenario.empty() && !a.empty() && a.front() != '-') {
      scenario = a;
    } else {
      std::cerr << kUsage;
      return qz::host::kHostBadInput;
    }
  }
  if (scenario.empty()) {
    std::cerr << kUsage;
    return qz::host::kHostBadInput;
  }
  if (!any) outputs[0].path = "-";
  if (!outputs.check_names(qz::host::open_descriptors(closed))) return qz::host::kHostBadInput;
  qz::host::LoadedScenario loaded;
  if (const int status = qz::host::load_scenario_file(scenario, loaded, std::cerr); status != qz::host::kHostOk) {
    return status;
  }
  if (!outputs.check_against_inputs(loaded.inputs)) return qz::host::kHostBadInput;
  // In the supervisor this does not return.
  if (!qz::host::start_supervised(outputs)) return qz::host::kHostBadInput;
  // The runner's end goes through exit(), so that the libraries' own ends
  // run as they would in a host (and are watched: process_ends.h).
  return qz::host::run_as_runner(loaded, outputs, records);
}
