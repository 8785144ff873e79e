// The ends of the runner (process_ends.h): the end signals, the exit hooks,
// the sanitizer's last act, the verdict and what each says, all of them for
// the runner alone; what is put back after a library call.
//
// Workload: one install per process; handlers that run at most once.
#include "process_ends.h"

#include <sys/syscall.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

#include <cstdlib>
#include <cstring>

#include "coverage.h"
#include "guarded_calls.h"
#include "host.h"
#include "report_records.h"
#include "runner_channel.h"

namespace qz::host {
namespace {

volatile pid_t g_runner_pid = 0;                // the process that installed the ends, 0 none yet
volatile std::sig_atomic_t g_main_thread = 0;   // the thread that installed them (it runs the calls), 0 none
volatile std::sig_atomic_t g_in_progress = 0;   // 1 from the opening of the outputs to the verdict
volatile std::sig_atomic_t g_over = 0;          // 1 once the verdict is given (report_verdict)
volatile std::sig_atomic_t g_status = 0;        // then the run's status

// In a process that is not the runner, the signal takes its default
// action: put back and raised again (it is delivered as the handler
// returns, being held while it runs).
void default_action(int signal) noexcept {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(signal, &dfl, nullptr);
  raise(signal);
}

// Says that the runner ends by the end signal `signal` before its
// verdict, tells the supervisor and ends so, as it would have without the
// handler.
[[noreturn]] void end_by_end_signal(int signal) noexcept {
  SignalText t;
  t.add("qzhost: ended by ").add_signal(signal).add("; no output file is replaced\n");
  t.write_out();
  send_record(RecordKind::signal, 0, signal);
  end_by_signal(signal);
}

// An end signal in the runner: before the verdict it is said, the
// supervisor told, and the signal ends the process; after the verdict the
// run's status stands (the supervisor is told that it was said).
extern "C" void on_end_signal(int signal) {
  if (!is_runner()) {
    default_action(signal);
    return;
  }
  if (g_over == 0) {
    // With the run's end claimed for the signal no verdict can follow
    // (report_verdict claims its own with the end signals held).
    claim_run_end(kClaimSignal + static_cast<std::uint32_t>(signal));
    end_by_end_signal(signal);
  }
  // After the verdict the runner says nothing: it ends by the signal, and
  // the supervisor, which knows what became of the outputs, says it.
  end_by_signal(signal);
}

// exit() in the runner: during a run (a called function that ends the
// process) it is said, status 1; the runner's own exit after the verdict
// is told to the supervisor, and an exit() with another status after it
// (a library's thread or exit hook) ends the runner with that status at
// once, unsaid: the supervisor says it as it says an _exit() with it. An
// exit() before the outputs are open (a library's load-time constructor)
// is left to the supervisor, which says it.
extern "C" void on_process_exit(int status, void*) {
  if (!is_runner()) return;
  if (g_over != 0) {
    if (status == g_status) {
      send_record(RecordKind::ending, 0, status);
      return;
    }
    flush_coverage();
    ::_exit(status);
  }
  if (g_in_progress == 0) return;
  SignalText t;
  t.add("qzhost: the process was ended by exit() before the run was over (a called function ended it)");
  end_at_once(t, 0);
}

// quick_exit() in the runner during a run is said, status 1; after the
// verdict it ends the runner with its status, which the supervisor says
// where it is not the run's.
extern "C" void on_process_quick_exit() {
  if (!is_runner() || g_in_progress == 0) return;
  if (g_over != 0) {
    flush_coverage();
    return;
  }
  SignalText t;
  t.add("qzhost: the process was ended by quick_exit() before the run was over (a called function ended it)");
  end_at_once(t, 0);
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's report of a memory error ends the process with status 1:
// the report is the verdict.
extern "C" void on_sanitizer_death() {
  if (!is_runner()) return;
  if (g_over == 0) send_record(RecordKind::verdict, 0, kHostRunFailed);
}
#endif

sigset_t g_installed;       // the end signals whose action is the host's (on_end_signal)
struct sigaction g_action;  // that action

}  // namespace

bool is_runner() noexcept { return g_runner_pid != 0 && ::getpid() == g_runner_pid; }

bool in_runners_child() noexcept { return g_runner_pid != 0 && ::getpid() != g_runner_pid; }

int this_thread() noexcept { return static_cast<int>(::syscall(SYS_gettid)); }

int main_thread() noexcept { return g_main_thread; }

void end_at_once(SignalText& text, int signal) noexcept {
  if (g_over != 0) {
    // The run is over: the supervisor says how the runner ended.
    if (signal != 0) end_by_signal(signal);
    flush_coverage();
    ::_exit(g_status);
  }
  text.add("; no output file is replaced\n");
  text.write_out();
  send_record(RecordKind::verdict, 0, kHostRunFailed);
  flush_coverage();
  ::_exit(kHostRunFailed);
}

void install_process_ends() {
  g_runner_pid = ::getpid();
  g_main_thread = this_thread();
  std::signal(SIGPIPE, SIG_IGN);
  g_action = {};
  g_action.sa_handler = on_end_signal;
  g_action.sa_mask = end_signals();
  sigemptyset(&g_installed);
  for (int s = 1; s < NSIG; ++s) {
    if (sigismember(&g_action.sa_mask, s) != 1) continue;
    // A signal the process was started with ignored (nohup) stays ignored.
    struct sigaction was {};
    if (sigaction(s, nullptr, &was) == 0 && was.sa_handler == SIG_IGN) continue;
    sigaction(s, &g_action, nullptr);
    sigaddset(&g_installed, s);
  }
  ::on_exit(on_process_exit, nullptr);
  std::at_quick_exit(on_process_quick_exit);
  install_fault_handlers();
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer ends the process itself on a memory error it finds (no
  // signal): its last act is to tell the supervisor.
  __sanitizer_set_death_callback(on_sanitizer_death);
#endif
}

void after_library_call(const sigset_t& mask) noexcept {
  // A copy of the host in a child of a called function goes no further.
  if (in_runners_child()) ::_exit(0);
  // A call that left an end signal ignored or handled by a handler of its
  // own cannot keep it from ending the run: the host's actions go back
  // before the mask lets a held signal in.
  for (int s = 1; s < NSIG; ++s) {
    if (sigismember(&g_installed, s) == 1) sigaction(s, &g_action, nullptr);
  }
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  check_supervisor();
  // An end signal passed on during the call that the call's own action
  // took: it ends the run now.
  if (const int signal = passed_on_signal(); signal != 0) {
    const EndSignalsHeld held;
    end_by_end_signal(signal);
  }
}

void set_run_in_progress(bool in_progress) noexcept { g_in_progress = in_progress ? 1 : 0; }

void report_verdict(int status, bool written) noexcept {
  const EndSignalsHeld held;
  if (g_over != 0) return;
  // An end signal the supervisor passed on first ends the run by it.
  if (const std::uint32_t end = claim_run_end(kClaimVerdict); end >= kClaimSignal) {
    end_by_end_signal(static_cast<int>(end - kClaimSignal));
  }
  g_status = status;
  g_over = 1;
  send_record(RecordKind::verdict, 0, status, {}, written ? kVerdictWritten : 0);
}

}  // namespace qz::host
