// The supervising process (supervisor.h): the outputs opened, the fork,
// the records read and checked, the outputs written as they come, and the
// end decided from the runner's verdict and its exit.
//
// Workload: one runner; a record per 4 KiB of output.
#include "supervisor.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "host.h"
#include "process_ends.h"
#include "report_records.h"
#include "runner_channel.h"

namespace qz::host {
namespace {

volatile pid_t g_runner = 0;                  // the runner, until it is reaped
volatile std::sig_atomic_t g_passed_on = 0;  // the last end signal passed on to it, 0 none

// An end signal sent to the supervisor goes on to the runner (continued
// first, should it be stopped), whose end decides how the supervisor ends.
extern "C" void on_supervisor_signal(int signal) {
  g_passed_on = signal;
  if (g_runner > 0) {
    ::kill(g_runner, SIGCONT);
    ::kill(g_runner, signal);
  }
}

extern "C" void on_child_ended(int) {}

// What the supervisor has heard from the runner.
struct Heard {
  bool damaged = false;         // bytes that are no record of the run came
  std::optional<int> verdict;   // the run's status
  bool written = false;         // and whether its outputs are to be put in place
  std::optional<int> ending;    // the status the runner's own exit began with after the verdict
  int signal = 0;               // the end signal the runner said ended it, 0 none
};

// Reads the records of the channel as they come, acting on each.
class Reader {
 public:
  Reader(std::uint64_t key, OutputSet& outputs) : key_(key), outputs_(outputs) {}

  // Takes `n` more bytes of the channel.
  void take(const char* bytes, std::size_t n) {
    if (heard.damaged) return;
    pending_.append(bytes, n);
    std::size_t at = 0;
    while (!heard.damaged && pending_.size() - at >= sizeof(RecordHead)) {
      RecordHead head;
      std::memcpy(&head, pending_.data() + at, sizeof head);
      if (head.key != key_ || head.length > kMaxRecordPayload || head.reserved != 0) {
        damage();
        break;
      }
      if (pending_.size() - at < sizeof head + head.length) break;
      const auto* payload = reinterpret_cast<const unsigned char*>(pending_.data() + at + sizeof head);
      if (record_checksum(head, {payload, head.length}) != head.checksum) {
        damage();
        break;
      }
      act(head, {reinterpret_cast<const char*>(payload), head.length});
      at += sizeof head + head.length;
    }
    pending_.erase(0, at);
  }

  // The channel brought no more: a part record left is damage.
  void end() {
    if (!pending_.empty()) damage();
  }

  Heard heard;

 private:
  void damage() {
    heard.damaged = true;
    pending_.clear();
  }

  void act(const RecordHead& head, std::span<const char> payload) {
    const auto kind = static_cast<RecordKind>(head.kind);
    const bool slot_ok = head.slot < kOutputSlots;
    switch (kind) {
      case RecordKind::output:
        if (heard.verdict || !slot_ok || !outputs_.named(head.slot)) return damage();
        outputs_.write(head.slot, payload);
        return;
      case RecordKind::keep:
        if (heard.verdict || !slot_ok) return damage();
        outputs_.keep(head.slot);
        return;
      case RecordKind::signal:
        if (heard.verdict) return damage();
        heard.signal = head.value;
        return;
      case RecordKind::verdict:
        if (heard.verdict || head.slot > 1) return damage();
        heard.verdict = head.value;
        heard.written = head.slot == 1;
        // What the outputs hold goes to their files while the runner ends.
        if (heard.written) outputs_.flush();
        return;
      case RecordKind::ending:
        if (!heard.verdict || heard.ending) return damage();
        heard.ending = head.value;
        return;
    }
    damage();
  }

  std::uint64_t key_;
  OutputSet& outputs_;
  std::string pending_;  // a record not whole yet
};

// A key no other run shares.
std::uint64_t run_key() {
  std::uint64_t key = 0;
  if (::getrandom(&key, sizeof key, 0) != static_cast<ssize_t>(sizeof key)) {
    key = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
          (static_cast<std::uint64_t>(::getpid()) << 40);
  }
  return key;
}

// The end signal pending in the supervisor (held since the runner ended),
// 0 none.
int pending_end_signal() {
  sigset_t pending;
  if (sigpending(&pending) != 0) return 0;
  const sigset_t ends = end_signals();
  for (int s = 1; s < NSIG; ++s) {
    if (sigismember(&ends, s) == 1 && sigismember(&pending, s) == 1) return s;
  }
  return 0;
}

std::string signal_words(int signal) {
  return "signal " + std::to_string(signal) + " (" + signal_name(signal) + ")";
}

// Says that the supervisor ends by `signal` (unless the runner said it)
// and ends so; every output is as it was.
[[noreturn]] void end_by(int signal, bool said) {
  if (!said) std::cerr << "qzhost: ended by " << signal_words(signal) << "; no output file is replaced\n";
  end_by_signal(signal);
}

// Waits for the runner `runner` to end, reading its records from
// `reports`; then ends as supervisor.h says.
// `before`: the signal mask the process had before start_supervised held
// the end signals.
int supervise(pid_t runner, int reports, std::uint64_t key, OutputSet& outputs, const sigset_t& before) {
  g_runner = runner;
  std::signal(SIGPIPE, SIG_IGN);
  struct sigaction pass {};
  pass.sa_handler = on_supervisor_signal;
  sigemptyset(&pass.sa_mask);
  const sigset_t ends = end_signals();
  for (int s = 1; s < NSIG; ++s) {
    if (sigismember(&ends, s) != 1) continue;
    struct sigaction was {};
    if (sigaction(s, nullptr, &was) == 0 && was.sa_handler == SIG_IGN) continue;
    sigaction(s, &pass, nullptr);
  }
  // The end of the runner wakes the wait below: SIGCHLD is held but for
  // the wait itself, so that none comes unseen between the check and it.
  struct sigaction child {};
  child.sa_handler = on_child_ended;
  sigemptyset(&child.sa_mask);
  sigaction(SIGCHLD, &child, nullptr);
  // An end signal held since before the fork is passed on now.
  sigset_t held = before, waiting = before;
  sigaddset(&held, SIGCHLD);
  sigdelset(&waiting, SIGCHLD);
  sigprocmask(SIG_SETMASK, &held, nullptr);

  Reader reader(key, outputs);
  std::array<char, 1 << 16> buf{};
  bool open = true;  // the channel may still bring records
  for (;;) {
    // Seen ended but not yet reaped, so that a signal passed on meanwhile
    // reaches no other process.
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(runner), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == runner) {
      break;
    }
    if (!open) {
      // Nothing more can come: wait for the end itself.
      ::sigsuspend(&waiting);
      continue;
    }
    pollfd p{reports, POLLIN, 0};
    if (::ppoll(&p, 1, nullptr, &waiting) <= 0) continue;
    const ssize_t n = ::read(reports, buf.data(), buf.size());
    if (n > 0) {
      reader.take(buf.data(), static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      open = false;
    }
  }
  // From here on an end signal waits until the end is decided.
  const sigset_t all_ends = end_signals();
  sigprocmask(SIG_BLOCK, &all_ends, nullptr);
  int status = 0;
  while (::waitpid(runner, &status, 0) < 0 && errno == EINTR) {
  }
  g_runner = 0;
  // What the runner wrote before it ended: no more than the channel holds
  // (a process it started may still hold the channel and write on).
  ::fcntl(reports, F_SETFL, ::fcntl(reports, F_GETFL) | O_NONBLOCK);
  const int capacity = ::fcntl(reports, F_GETPIPE_SZ);
  std::size_t left = capacity > 0 ? static_cast<std::size_t>(capacity) : buf.size();
  while (open && left > 0) {
    const ssize_t n = ::read(reports, buf.data(), std::min(buf.size(), left));
    if (n <= 0) break;
    reader.take(buf.data(), static_cast<std::size_t>(n));
    left -= static_cast<std::size_t>(n);
  }
  reader.end();
  ::close(reports);
  const Heard& heard = reader.heard;
  const bool by_signal = WIFSIGNALED(status);
  const int code = by_signal ? WTERMSIG(status) : WIFEXITED(status) ? WEXITSTATUS(status) : 0;
  const int passed_on = g_passed_on;

  // The verdict holds when the runner's end agrees with it.
  enum class Late { none, signal, status } late = Late::none;
  bool agrees = false;
  if (!heard.damaged && heard.verdict) {
    if (!by_signal && code == *heard.verdict) {
      agrees = true;
    } else if (by_signal) {
      agrees = true;
      late = Late::signal;
    } else if (heard.ending && *heard.ending == *heard.verdict) {
      agrees = true;
      late = Late::status;
    }
  }
  if (agrees) {
    int result = *heard.verdict;
    bool written = false;
    if (heard.written) {
      const int put = outputs.finish();
      written = put == kHostOk;
      if (put != kHostOk) result = put;
    } else {
      outputs.discard();
    }
    const std::string outcome = written ? "its outputs are written" : "no output file was replaced";
    if (late == Late::signal) {
      std::cerr << "qzhost: the process ended by " << signal_words(code) << " after the run was over; " << outcome
                << ", and the run's status " << result << " stands\n";
    } else if (late == Late::status) {
      std::cerr << "qzhost: the process ended with status " << code << " after the run was over; the run's status "
                << result << " stands\n";
    }
    if (const int s = pending_end_signal(); s != 0) {
      std::cerr << "qzhost: ended by " << signal_words(s) << " after the run was over; " << outcome
                << ", and the run's status " << result << " stands\n";
    }
    return result;
  }
  outputs.discard();
  // An end signal that the runner said, or that the user sent, ends the
  // supervisor alike.
  if (by_signal && !heard.verdict && (code == passed_on || (code == heard.signal && !heard.damaged))) {
    end_by(code, code == heard.signal);
  }
  const std::string how = by_signal ? "signal " + std::to_string(code) : "status " + std::to_string(code);
  if (heard.damaged) {
    std::cerr << "qzhost: the run's reports were damaged (its report channel held bytes that are no record of the "
                 "run); no output file is replaced\n";
  } else if (heard.verdict) {
    std::cerr << "qzhost: the run ended without a verdict (" << how << ", which disagrees with the verdict "
              << *heard.verdict << " it reported); no output file is replaced\n";
  } else {
    std::cerr << "qzhost: the run ended without a verdict (" << how << "); no output file is replaced\n";
  }
  if (const int s = pending_end_signal(); s != 0) end_by(s, false);
  return kHostRunFailed;
}

// The device and inode of a descriptor's file, for OutputSet::forbid.
void forbid_descriptor(OutputSet& outputs, int fd) {
  struct stat st {};
  if (::fstat(fd, &st) == 0) outputs.forbid(st.st_dev, st.st_ino);
}

}  // namespace

Start start_supervised(OutputSet& outputs) {
  // The end signals wait until the process that receives them has its
  // handlers: the supervisor passes them on, the runner says them.
  const sigset_t ends = end_signals();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &ends, &before);
  const auto unsupervised = [&](Start start) {
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return start;
  };
  int reports[2];
  if (::pipe2(reports, O_CLOEXEC) != 0) return unsupervised(Start::alone);
  forbid_descriptor(outputs, reports[0]);
  // Every check has passed: the outputs are opened before the runner is
  // made, so that it never holds one and never waits for them.
  if (!outputs.open()) {
    ::close(reports[0]);
    ::close(reports[1]);
    return unsupervised(Start::refused);
  }
  const std::uint64_t key = run_key();
  const pid_t supervisor = ::getpid();
  const pid_t runner = ::fork();
  if (runner < 0) {
    for (int fd : reports) ::close(fd);
    return unsupervised(Start::alone);
  }
  if (runner > 0) {
    ::close(reports[1]);
    // The supervisor has nothing to flush or destroy: it ends at once.
    ::_exit(supervise(runner, reports[0], key, outputs, before));
  }
  ::close(reports[0]);
  // The runner holds no output: what it inherited is let go unwritten.
  outputs.let_go();
  // The runner ends with its supervisor (one ended by SIGKILL); should a
  // called function clear that, its next report finds the supervisor gone.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != supervisor) ::_exit(kHostRunFailed);
  open_runner_channel(reports[1], key, supervisor);
  install_process_ends();
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return Start::runner;
}

}  // namespace qz::host
