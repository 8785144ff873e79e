// The ends of the process that runs a scenario other than main's return:
// the end signals, exit() and quick_exit() during a run, a fault the
// process cannot go on from (guarded_calls.h decides which), a memory error
// the sanitizer reports, and what is said and done for each. Every handler
// acts for the runner alone (the process that called
// install_process_ends): in any other process, such as a helper a called
// function forked, it takes the signal's default action or does nothing,
// so that a library's child never speaks for the run, reports for it or
// touches its files.
//
// The runner holds no output and no work file: its ends report to the
// supervisor (supervisor.h) through the runner's channel
// (runner_channel.h), and the supervisor decides what the outputs become.
// The signal helpers both processes use are end_signals.h; the runner's
// side of the fork and its run, runner.h.
//
// Workload: one install per process; handlers that run at most once.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>

#include "end_signals.h"
#include "runner_messages.h"

namespace qz::host {

// A message put together in a handler: fixed room, no allocation.
class SignalText {
 public:
  SignalText& add(const char* s) noexcept {
    while (s != nullptr && *s != '\0' && n_ + 1 < buf_.size()) buf_[n_++] = *s++;
    return *this;
  }
  SignalText& add_number(int v) noexcept {
    std::array<char, 16> digits{};
    std::size_t k = digits.size() - 1;
    unsigned u = v < 0 ? 0U - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    do {
      digits[--k] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u != 0 && k > 0);
    if (v < 0 && k > 0) digits[--k] = '-';
    return add(digits.data() + k);
  }
  // "signal S (NAME)".
  SignalText& add_signal(int signal) noexcept {
    return add("signal ").add_number(signal).add(" (").add(signal_name(signal)).add(")");
  }
  // Writes the text to standard error, as the runner's messages go
  // (runner_messages.h).
  void write_out() const noexcept { write_runner_message({buf_.data(), n_}); }

 private:
  std::array<char, 1024> buf_{};
  std::size_t n_ = 0;
};

// Installs the ends of the process in the calling process, which becomes
// the runner: SIGPIPE is ignored (a write to a reader that left fails and
// is reported by the writer); every end signal (those ignored when the
// process started stay ignored) says "qzhost: ended by signal N (NAME); no
// output file is replaced", tells the supervisor and ends the process by
// the same signal (with no core file); exit() or quick_exit() while a run
// is in progress (set_run_in_progress) says so and ends with 1; a fault
// outside a guarded region
// and one on a thread the host did not start alike (guarded_calls.h); in
// the sanitizer build a memory error the sanitizer reports (its report,
// status 1). After the verdict (report_verdict) none of them says
// anything: the runner sends facts only (its exit status when the exit
// began with the verdict's) and ends as the event would have ended it (by
// the end signal or the fault's signal, with no core file; with the status
// another exit() or quick_exit() gave), and the supervisor, which alone
// knows what became of the outputs, words the end. Call once, at the
// start of the run, before any thread starts.
void install_process_ends();

// True in the runner alone: the process that installed the ends; false in
// the supervisor, in a process that installed none (a test that runs a
// scenario in its own process) and in a child a called function made.
bool is_runner() noexcept;

// True in a child that a called function made from the runner (a copy of
// the host that must not act for the run): the process is not the one that
// installed the ends. False where no ends were installed.
bool in_runners_child() noexcept;

// The thread running, as the kernel numbers it.
int this_thread() noexcept;

// The thread that installed the ends (the host runs its calls on it); 0
// none.
int main_thread() noexcept;

// What a called function may have left changed, put back after each call
// into a library (a run or call, a library's load, a writer of the dump or
// picture): the host's actions of the end signals (a call may leave one
// ignored, or handled by a handler of its own) and the runner's signal
// mask as it was before the call (`mask`). An end signal that the
// supervisor passed on meanwhile, and that the call's own action took,
// then ends the run by that signal (said). In a process that is not the
// runner (a child a called function forked, which returned into the
// host's code) nothing more of the host's runs: it ends at once, silently
// (_exit(0)).
void after_library_call(const sigset_t& mask) noexcept;

// Marks a run in progress (from the opening of the outputs to the
// verdict): an exit() meanwhile is an early end.
void set_run_in_progress(bool in_progress) noexcept;

// The run's verdict: its exit status, and whether its outputs are to be
// put in place (0 or 1 with every output written). Told to the supervisor;
// every end afterwards says that the run was over and ends with `status`.
// Only the first call counts. Where the supervisor passed on an end signal
// first (the run's end claim is that signal's), the run ends by that
// signal instead, said.
void report_verdict(int status, bool written) noexcept;

// Ends the process at once for what `text` says happened (a fault by
// `signal`, or 0 for an end that is no signal): nothing of the process
// (heap, locks, streams) is used again. Before the verdict `text` is said
// with "; no output file is replaced", the outputs stay as they were and
// the status is 1 (told to the supervisor as the verdict). After it
// nothing is said (the supervisor words the end): the runner ends by
// `signal` (no core file), or with the run's status where it is 0.
[[noreturn]] void end_at_once(SignalText& text, int signal) noexcept;

}  // namespace qz::host
