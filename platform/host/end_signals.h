// The signal helpers that both of the host's processes use: the set of end
// signals (those whose default action ends the process), their names as a
// handler may read them, an end by a signal as its default action makes it,
// and a scope that holds the end signals back. The supervisor (supervisor.h)
// passes the end signals on and ends by one; the runner (process_ends.h)
// says them and ends by one.
//
// Workload: a few calls per process; every function is safe in a signal
// handler but EndSignalsHeld's use of the mask, which is per thread.
#pragma once

#include <signal.h>

namespace qz::host {

// The signals whose default action ends the process, besides the fault
// signals and SIGKILL: SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGXFSZ,
// SIGXCPU, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT,
// SIGSYS, SIGTRAP and the real-time signals.
sigset_t end_signals() noexcept;

// The name of a signal as a handler may read it ("Terminated"; every
// real-time signal "Real-time signal"; "unknown" for a number that is no
// signal).
const char* signal_name(int signal) noexcept;

// Ends the process by `signal` as its default action does, with no core
// file and the coverage counters written (coverage.h): what the shell
// shows for it is 128 + signal. Never returns.
[[noreturn]] void end_by_signal(int signal) noexcept;

// Holds every end signal back on the calling thread while it lives (they
// are delivered at its end): around the verdict's claim, and while a set of
// outputs is replaced.
class EndSignalsHeld {
 public:
  EndSignalsHeld();
  ~EndSignalsHeld();
  EndSignalsHeld(const EndSignalsHeld&) = delete;
  EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;

 private:
  sigset_t old_;  // the mask before
};

}  // namespace qz::host
