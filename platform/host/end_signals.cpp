// The signal helpers of both processes (end_signals.h).
//
// Workload: a few calls per process.
#include "end_signals.h"

#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

#include "coverage.h"

namespace qz::host {

sigset_t end_signals() noexcept {
  sigset_t set;
  sigemptyset(&set);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGXFSZ, SIGXCPU, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF,
                SIGIO, SIGPWR, SIGSTKFLT, SIGSYS, SIGTRAP}) {
    sigaddset(&set, s);
  }
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) sigaddset(&set, s);
  return set;
}

const char* signal_name(int signal) noexcept {
  if (signal >= SIGRTMIN && signal <= SIGRTMAX) return "Real-time signal";
  // strsignal is not safe in a handler; sigdescr_np only reads a table.
  const char* name = sigdescr_np(signal);
  return name != nullptr ? name : "unknown";
}

void end_by_signal(int signal) noexcept {
  const rlimit none{0, 0};
  ::setrlimit(RLIMIT_CORE, &none);
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(signal, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  flush_coverage();
  raise(signal);
  ::_exit(128 + signal);
}

EndSignalsHeld::EndSignalsHeld() {
  const sigset_t set = end_signals();
  sigprocmask(SIG_BLOCK, &set, &old_);
}

EndSignalsHeld::~EndSignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

}  // namespace qz::host
