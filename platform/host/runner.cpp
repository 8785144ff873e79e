// The runner (runner.h): its side of the fork, and the scenario's run with
// the outputs' bytes sent to the supervisor.
//
// Workload: one runner; a record per 4 KiB of output.
#include "runner.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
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

// Loads the project's libraries (every deliverable and the platform
// stand-ins, as one object: project_libraries.cpp), which only the runner
// holds; a load-time constructor that changed the end signals' actions or
// the mask is undone as after any call into a library. False when they
// could not be loaded (said).
bool load_project_libraries() {
  sigset_t mask;
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  void* const libraries = ::dlopen(QZHOST_PROJECT_LIBRARIES, RTLD_LAZY | RTLD_GLOBAL);
  after_library_call(mask);
  if (libraries != nullptr) return true;
  const char* const why = ::dlerror();
  std::cerr << "qzhost: the project's libraries could not be loaded (" << (why != nullptr ? why : "no reason given")
            << "); no output file is replaced\n";
  return false;
}

}  // namespace

void become_runner(OutputSet& outputs, const RunnerStart& start) {
  // A group of its own, which the supervisor ends with the run: the
  // helpers a called function leaves behind are in it. It is no foreground
  // group of a terminal: Ctrl-C reaches the supervisor, which passes it on.
  ::setpgid(0, 0);
  // The runner holds no output: what it inherited is let go unwritten.
  outputs.let_go();
  put_on(start.out, 1);
  put_on(start.err, 2);
  // Standard output is a pipe, which the C library buffers fully; where
  // its lines go on to a terminal they are written as each one ends, so
  // that they come in time and in order with standard error, and a runner
  // that ends at once (a kill, an abort, _exit) has lost none.
  if (start.line_buffered) std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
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
  if (!load_project_libraries()) return verdict(kHostBadInput, false);
  int status = kHostOk;
  try {
    status = run_loaded(loaded, host_outputs, std::cerr);
  } catch (...) {
    return verdict(say_thrown(), false);
  }
  return verdict(status, status != kHostBadInput);
}

}  // namespace qz::host
