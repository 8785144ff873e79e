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
// Exit status:
//   0    every run passed its checks, and the run's reports are whole;
//   1    a run failed one or crashed, an output's writer crashed, or the
//        run was ended early by a called function's exit(), quick_exit(),
//        _exit() or exception ("call N NAME (line L) threw ..."), by a
//        fault the process cannot go on from (an abort; a fault outside
//        the project's code, or in the host's own code between the calls,
//        or on a thread the host did not start; in the sanitizer build a
//        memory error it reports), by an end no handler sees, or its
//        reports were damaged: said on standard error, no output file
//        replaced in those early ends;
//   2    a bad command line, scenario, model description, script, library
//        (or one a library brings in) or output, no process for the run,
//        or an output that could not be written or replaced (a write to a
//        reader that left: "writing ... failed"; a disk without room);
//   128+N (as the shell shows it) ended by signal N, any whose default
//        action ends the process (SIGINT, SIGTERM, SIGHUP: 130, 143, 129;
//        SIGQUIT, SIGALRM, SIGXFSZ, SIGUSR1, ...) before the run's
//        verdict: says so and leaves every output file as it was (a
//        signal sent to the process started goes on to the one that runs
//        the scenario, and ends the run by that signal whatever it reports
//        later).
// A fault, exit() or end signal after the verdict (a library's destructor)
// is said and leaves the run's status, its outputs written.
//
// Workload: one scenario per process.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "host.h"
#include "outputs.h"
#include "process_ends.h"
#include "runner_channel.h"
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

// An exception out of the run: said; what it left half done is not
// written.
int say_thrown() {
  try {
    throw;
  } catch (const qz::host::RunThrew& e) {
    std::cerr << "qzhost: " << e.where() << " threw an exception";
    if (*e.what() != '\0') std::cerr << " (" << e.what() << ")";
    std::cerr << "; no output file is replaced\n";
  } catch (const std::exception& e) {
    std::cerr << "qzhost: a called function ended the run with an exception (" << e.what()
              << "); no output file is replaced\n";
  } catch (...) {
    std::cerr << "qzhost: a called function ended the run with an exception; no output file is replaced\n";
  }
  return qz::host::kHostRunFailed;
}

// The run in the runner: every output's bytes go to the supervisor, which
// holds the outputs; the verdict is reported last.
int run_as_runner(const qz::host::LoadedScenario& loaded, qz::host::OutputSet& set, bool records) {
  std::array<std::unique_ptr<qz::host::OutputChannelBuf>, 3> bufs;
  std::array<std::unique_ptr<std::ostream>, 3> streams;
  std::array<std::ostream*, 3> to{};  // per slot, the stream that takes its bytes
  qz::host::HostOutputs host_outputs;
  host_outputs.records = records;
  host_outputs.open = [&](qz::host::HostOutputs& h) {
    qz::host::set_run_in_progress(true);
    for (std::size_t k = 0; k < to.size(); ++k) {
      if (!set.named(k)) continue;
      // Outputs on one stream share its buffer, so that their bytes keep
      // their order.
      if (set[k].shares >= 0) {
        to[k] = to[static_cast<std::size_t>(set[k].shares)];
        continue;
      }
      bufs[k] = std::make_unique<qz::host::OutputChannelBuf>(k);
      streams[k] = std::make_unique<std::ostream>(bufs[k].get());
      to[k] = streams[k].get();
    }
    h.transcript = to[0];
    h.dump = to[1];
    h.svg = to[2];
    return true;
  };
  host_outputs.crashed = [&](std::ostream& cut) {
    for (std::size_t k = 0; k < streams.size(); ++k) {
      if (streams[k].get() == &cut) {
        cut.flush();
        qz::host::send_record(qz::host::RecordKind::keep, k, 0);
      }
    }
  };
  // What is buffered goes before the verdict, which is the run's last word.
  const auto verdict = [&](int status, bool written) {
    for (auto& s : streams) {
      if (s) s->flush();
    }
    qz::host::report_verdict(status, written);
    return status;
  };
  int status = qz::host::kHostOk;
  try {
    status = qz::host::run_loaded(loaded, host_outputs, std::cerr);
  } catch (...) {
    return verdict(say_thrown(), false);
  }
  return verdict(status, status != qz::host::kHostBadInput);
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
  if (!outputs.check_names(closed)) return qz::host::kHostBadInput;
  qz::host::LoadedScenario loaded;
  if (const int status = qz::host::load_scenario_file(scenario, loaded, std::cerr); status != qz::host::kHostOk) {
    return status;
  }
  if (!outputs.check_against_inputs(loaded.inputs)) return qz::host::kHostBadInput;
  // In the supervisor this does not return.
  if (!qz::host::start_supervised(outputs)) return qz::host::kHostBadInput;
  // The runner's end goes through exit(), so that the libraries' own ends
  // run as they would in a host (and are watched: process_ends.h).
  return run_as_runner(loaded, outputs, records);
}
