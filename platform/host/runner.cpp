// The runner (runner.h): its side of the fork, and the scenario's run with
// the outputs' bytes sent to the supervisor.
//
// Workload: one runner; a record per 4 KiB of output.
#include "runner.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <exception>
#include <iostream>
#include <memory>
#include <ostream>

#include "process_ends.h"
#include "runner_channel.h"
#include "runner_messages.h"

namespace qz::host {
namespace {

// Puts `from` on descriptor `to` (and closes `from`); /dev/null when
// `from` is -1. Ends the runner when it cannot.
void put_on(int from, int to) {
  const int fd = from >= 0 ? from : ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (fd < 0 || (fd != to && ::dup2(fd, to) < 0)) ::_exit(kHostRunFailed);
  if (fd != to) ::close(fd);
}

// An exception out of the run: said; what it left half done is not
// written.
int say_thrown() {
  try {
    throw;
  } catch (const RunThrew& e) {
    std::cerr << "qzhost: " << e.where() << " threw an exception";
    if (*e.what() != '\0') std::cerr << " (" << e.what() << ")";
    std::cerr << "; no output file is replaced\n";
  } catch (const std::exception& e) {
    std::cerr << "qzhost: a called function ended the run with an exception (" << e.what()
              << "); no output file is replaced\n";
  } catch (...) {
    std::cerr << "qzhost: a called function ended the run with an exception; no output file is replaced\n";
  }
  return kHostRunFailed;
}

}  // namespace

void become_runner(OutputSet& outputs, const RunnerStart& start) {
  // The runner holds no output: what it inherited is let go unwritten.
  outputs.let_go();
  put_on(start.out, 1);
  put_on(start.err, 2);
  route_runner_messages();
  // Descriptor 0 among them too (`--transcript /dev/stdin 0<> f`); 1 and
  // 2 are the supervisor's already.
  for (const int fd : start.on_dev_null) {
    if (fd != 1 && fd != 2) put_on(-1, fd);
  }
  // The runner ends with its supervisor (one ended by SIGKILL); should a
  // called function clear that, its next report finds the supervisor gone.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != start.supervisor) ::_exit(kHostRunFailed);
  open_runner_channel(start.reports, start.key, start.supervisor, start.claim);
  install_process_ends();
}

int run_as_runner(const LoadedScenario& loaded, OutputSet& set, bool records) {
  std::array<std::unique_ptr<OutputChannelBuf>, 3> bufs;
  std::array<std::unique_ptr<std::ostream>, 3> streams;
  std::array<std::ostream*, 3> to{};  // per slot, the stream that takes its bytes
  HostOutputs host_outputs;
  host_outputs.records = records;
  host_outputs.open = [&](HostOutputs& h) {
    set_run_in_progress(true);
    for (std::size_t k = 0; k < to.size(); ++k) {
      if (!set.named(k)) continue;
      // Outputs on one stream share its buffer, so that their bytes keep
      // their order.
      if (set[k].shares >= 0) {
        to[k] = to[static_cast<std::size_t>(set[k].shares)];
        continue;
      }
      bufs[k] = std::make_unique<OutputChannelBuf>(k);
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
        send_record(RecordKind::keep, k, 0);
      }
    }
  };
  // What is buffered goes before the verdict, which is the run's last word.
  const auto verdict = [&](int status, bool written) {
    for (auto& s : streams) {
      if (s) s->flush();
    }
    std::cout.flush();
    report_verdict(status, written);
    return status;
  };
  int status = kHostOk;
  try {
    status = run_loaded(loaded, host_outputs, std::cerr);
  } catch (...) {
    return verdict(say_thrown(), false);
  }
  return verdict(status, status != kHostBadInput);
}

}  // namespace qz::host
