// The supervising process (supervisor.h): the outputs opened, the fork,
// the records read (record_reader.h) and the outputs written as they
// come, the runner's standard output and error passed on line by line
// (line_relay.h), the end
// signals passed on (and the runner ended with SIGKILL once the grace after
// one ran out), and the end decided (end_decision.h) from what was heard
// and the runner's exit.
//
// Workload: one runner; a record per 4 KiB of output.
#include "supervisor.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <iostream>
#include <new>
#include <optional>
#include <string>

#include "coverage.h"
#include "end_decision.h"
#include "host.h"
#include "end_signals.h"
#include "line_relay.h"
#include "record_reader.h"
#include "report_records.h"
#include "runner.h"

namespace qz::host {
namespace {

// The end signals that reached the supervisor, as its handler leaves them
// for the supervising loop: one flag a signal, the first that came (it
// stays set: the writes to a stalled stream give way to it from then on,
// and name it) and a byte on the wake pipe, which the loop waits on with
// the channel.
std::array<volatile std::sig_atomic_t, NSIG> g_arrived{};
volatile std::sig_atomic_t g_signalled = 0;
int g_wake = -1;  // the wake pipe's end to write

extern "C" void on_supervisor_signal(int signal, siginfo_t* info, void*) {
  // A file size limit met by the supervisor's own write (a work file under
  // ulimit -f): the kernel sends SIGXFSZ as if from the process itself. It
  // is no end signal of the user's: the write fails with EFBIG and says so.
  if (signal == SIGXFSZ && info != nullptr && info->si_code == SI_USER && info->si_pid == ::getpid()) return;
  const int saved = errno;
  if (signal > 0 && signal < NSIG) g_arrived[static_cast<std::size_t>(signal)] = 1;
  if (g_signalled == 0) g_signalled = signal;
  const char byte = 0;
  if (::write(g_wake, &byte, 1) < 0) {
    // Full: the loop has a byte to wake it already.
  }
  errno = saved;
}

extern "C" void on_child_ended(int) {}

pid_t g_runner = 0;  // the runner, the leader of its own process group

// A stop signal of job control (Ctrl-Z, or the terminal's SIGTTIN or
// SIGTTOU) reaches the supervisor's group alone, the runner's group being
// no foreground group: the runner's group is stopped with it and continued
// when it is. The supervisor stops by the signal's default action; where
// that would be dropped (a process group that no shell can continue: its
// parent is of another session or of its own group, the kernel's test for
// an orphaned group) the runner is left going too.
extern "C" void on_supervisor_stop(int signal) {
  const int saved = errno;
  const pid_t parent = ::getppid();
  const bool stops = ::getsid(parent) == ::getsid(0) && ::getpgid(parent) != ::getpgrp();
  if (stops && g_runner > 0) ::kill(-g_runner, SIGSTOP);
  struct sigaction dfl {}, mine {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(signal, &dfl, &mine);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::raise(signal);
  // The signal, held while its handler runs, stops the process here.
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  sigaction(signal, &mine, nullptr);
  if (stops && g_runner > 0) ::kill(-g_runner, SIGCONT);
  errno = saved;
}

// A key no other run shares.
std::uint64_t run_key() {
  std::uint64_t key = 0;
  if (::getrandom(&key, sizeof key, 0) != static_cast<ssize_t>(sizeof key)) {
    key = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
          (static_cast<std::uint64_t>(::getpid()) << 40);
  }
  return key;
}

// Empties the wake pipe (its end to read, `wake`) and gives `take` each
// end signal that arrived since, once.
template <class Take>
void take_signals(int wake, Take take) {
  std::array<char, 64> bytes{};
  while (::read(wake, bytes.data(), bytes.size()) > 0) {
  }
  for (std::size_t s = 1; s < g_arrived.size(); ++s) {
    if (g_arrived[s] == 0) continue;
    g_arrived[s] = 0;
    take(static_cast<int>(s));
  }
}

// What the supervisor sets up for one run: the report channel, the wake
// pipe, the pipes of the runner's standard output and error, and the
// run's end claim.
struct RunLinks {
  std::array<int, 2> reports{-1, -1};  // the channel: read end, write end
  std::array<int, 2> wake{-1, -1};     // the wake pipe: read end, write end
  std::array<int, 2> out{-1, -1};      // the runner's standard output: read end, write end (-1: /dev/null)
  std::array<int, 2> err{-1, -1};      // the runner's standard error: read end, write end
  std::atomic<std::uint32_t>* claim = nullptr;  // in memory shared with the runner
};

// Ends the runner `runner` and every process of its group (the helpers a
// called function forked) with SIGKILL; the runner itself too should a
// called function have moved it to another group.
void end_group(pid_t runner) {
  ::kill(-runner, SIGKILL);
  ::kill(runner, SIGKILL);
}

// Waits for the runner `runner` to end, reading its records, passing on
// its standard output and error and the end signals that reach the
// supervisor; then ends as the end decision says. `before`: the signal
// mask the process had before start_supervised held the end signals.
// `out_to`: where the runner's standard output goes (nullptr: it is on
// /dev/null, or dropped), `out_fd`: the user's descriptor it writes.
int supervise(pid_t runner, const RunLinks& links, std::uint64_t key, OutputSet& outputs, const sigset_t& before,
              std::ostream* out_to, int out_fd) {
  const int reports = links.reports[0];
  const int wake = links.wake[0];
  g_wake = links.wake[1];
  std::signal(SIGPIPE, SIG_IGN);
  struct sigaction pass {};
  pass.sa_sigaction = on_supervisor_signal;
  pass.sa_flags = SA_SIGINFO;
  sigemptyset(&pass.sa_mask);
  const sigset_t ends = end_signals();
  for (int s = 1; s < NSIG; ++s) {
    if (sigismember(&ends, s) != 1) continue;
    struct sigaction was {};
    if (sigaction(s, nullptr, &was) == 0 && was.sa_handler == SIG_IGN) continue;
    sigaction(s, &pass, nullptr);
  }
  // The writes to a stream that may stall give way to an end signal.
  outputs.give_way(&g_signalled, wake);
  // The end of the runner wakes the wait below: SIGCHLD is held but for
  // the wait itself, so that none comes unseen between the check and it.
  struct sigaction child {};
  child.sa_handler = on_child_ended;
  sigemptyset(&child.sa_mask);
  sigaction(SIGCHLD, &child, nullptr);
  // The stops of job control stop the runner too (those ignored at the
  // start stay ignored).
  g_runner = runner;
  struct sigaction stop {};
  stop.sa_handler = on_supervisor_stop;
  sigemptyset(&stop.sa_mask);
  for (const int s : {SIGTSTP, SIGTTIN, SIGTTOU}) {
    struct sigaction was {};
    if (sigaction(s, nullptr, &was) == 0 && was.sa_handler == SIG_IGN) continue;
    sigaction(s, &stop, nullptr);
  }
  // An end signal held since before the fork comes now.
  sigset_t held = before, waiting = before;
  sigaddset(&held, SIGCHLD);
  sigdelset(&waiting, SIGCHLD);
  sigprocmask(SIG_SETMASK, &held, nullptr);

  // A relayed line lands between the lines of an output written to the
  // same file as the run goes, never inside one.
  SharedLines shared;
  const FileId err_file = descriptor_file(2), out_file = out_to != nullptr ? descriptor_file(out_fd) : FileId{};
  share_lines(outputs, err_file, shared);
  share_lines(outputs, out_file, shared);
  OutputsSink sink(outputs, shared);
  RecordReader reader(key, sink);
  std::vector<LineRelay> relays;
  if (links.out[0] >= 0) relays.emplace_back(links.out[0], out_to, out_file, &shared);
  relays.emplace_back(links.err[0], &std::cerr, err_file, &shared);
  std::vector<bool> relay_open(relays.size(), true);
  EndFacts facts;
  // Once an end signal is passed on, the runner has the grace to end.
  std::optional<std::chrono::steady_clock::time_point> kill_at;
  // An end signal goes on to the runner, continued first should it be
  // stopped; before the verdict it claims the run's end.
  const auto pass_on = [&](int signal) {
    const std::uint32_t end = claim_run_end(*links.claim, kClaimSignal + static_cast<std::uint32_t>(signal));
    if (facts.end.signal == 0) {
      facts.end.signal = end >= kClaimSignal ? static_cast<int>(end - kClaimSignal) : signal;
      facts.end.came = end >= kClaimSignal ? SignalCame::before_verdict : SignalCame::after_verdict;
    }
    if (!kill_at) kill_at = std::chrono::steady_clock::now() + std::chrono::seconds(kEndGraceSeconds);
    ::kill(runner, SIGCONT);
    ::kill(runner, signal);
  };
  std::array<char, 1 << 16> buf;  // what a read brings: only that much of it is touched
  bool open = true;  // the channel may still bring records
  for (;;) {
    take_signals(wake, pass_on);
    // Seen ended but not yet reaped, so that a signal passed on meanwhile
    // reaches no other process.
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(runner), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == runner) {
      break;
    }
    timespec left{};
    const timespec* timeout = nullptr;
    if (kill_at) {
      const auto now = std::chrono::steady_clock::now();
      if (now >= *kill_at) {
        end_group(runner);
        facts.killed = true;
        kill_at.reset();
        continue;
      }
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(*kill_at - now).count();
      left.tv_sec = static_cast<time_t>(ns / 1000000000);
      left.tv_nsec = static_cast<long>(ns % 1000000000);
      timeout = &left;
    }
    // Once the channel brought its end, only the runner's end, its
    // standard streams or a signal are waited for.
    std::array<pollfd, 4> p{pollfd{open ? reports : -1, POLLIN, 0}, pollfd{wake, POLLIN, 0}, pollfd{-1, POLLIN, 0},
                            pollfd{-1, POLLIN, 0}};
    for (std::size_t k = 0; k < relays.size(); ++k) p[2 + k].fd = relay_open[k] ? relays[k].fd() : -1;
    if (::ppoll(p.data(), 2 + relays.size(), timeout, &waiting) <= 0) continue;
    for (std::size_t k = 0; k < relays.size(); ++k) {
      if (p[2 + k].revents != 0 && relays[k].read_some(buf.size()) < 0) relay_open[k] = false;
    }
    if (p[0].revents == 0) continue;
    const ssize_t n = ::read(reports, buf.data(), buf.size());
    if (n > 0) {
      reader.take({buf.data(), static_cast<std::size_t>(n)});
      // The outputs' lines that came may let waiting relayed lines go.
      for (LineRelay& r : relays) r.release();
    } else if (n == 0 || errno != EINTR) {
      open = false;
    }
  }
  // Whatever a called function left behind in the runner's group goes
  // with it, before the runner is reaped (until then no other process
  // can take the group's number).
  end_group(runner);
  int status = 0;
  while (::waitpid(runner, &status, 0) < 0 && errno == EINTR) {
  }
  // What the runner wrote before it ended: no more than the channel holds
  // (a process it started may still hold the channel and write on).
  ::fcntl(reports, F_SETFL, ::fcntl(reports, F_GETFL) | O_NONBLOCK);
  const int capacity = ::fcntl(reports, F_GETPIPE_SZ);
  std::size_t left = capacity > 0 ? static_cast<std::size_t>(capacity) : buf.size();
  while (open && left > 0) {
    const ssize_t n = ::read(reports, buf.data(), std::min(buf.size(), left));
    if (n <= 0) break;
    reader.take({buf.data(), static_cast<std::size_t>(n)});
    left -= static_cast<std::size_t>(n);
  }
  reader.end();
  ::close(reports);
  for (std::size_t k = 0; k < relays.size(); ++k) {
    if (relay_open[k]) relays[k].drain();
    ::close(relays[k].fd());
  }
  // The outputs' last part lines go to their streams as the outputs are
  // finished; the relayed lines that waited for them follow.
  shared.pass_all();

  // An end signal from here on came once the runner had ended.
  const auto after_end = [&](int signal) {
    if (facts.end.signal == 0) facts.end = {signal, SignalCame::after_runner_end};
  };
  take_signals(wake, after_end);
  facts.heard = reader.heard();
  facts.wait_status = status;
  EndDecision decision = decide_end(facts);
  if (decision.put) {
    facts.placed = outputs.finish() == kHostOk ? Placed::whole : Placed::failed;
    take_signals(wake, after_end);
    decision = decide_end(facts);
  } else {
    outputs.discard();
  }
  for (LineRelay& r : relays) r.release_all();
  std::cerr << decision.message << std::flush;
  if (decision.signal != 0) end_by_signal(decision.signal);
  return decision.status;
}

// The device and inode of a descriptor's file, for OutputSet::forbid.
void forbid_descriptor(OutputSet& outputs, int fd) {
  struct stat st {};
  if (::fstat(fd, &st) == 0) outputs.forbid(st.st_dev, st.st_ino);
}

void close_links(RunLinks& links) {
  for (int* fd : {&links.reports[0], &links.reports[1], &links.wake[0], &links.wake[1], &links.out[0],
                  &links.out[1], &links.err[0], &links.err[1]}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

}  // namespace

bool start_supervised(OutputSet& outputs) {
  // The end signals wait until the process that receives them has its
  // handlers: the supervisor passes them on, the runner says them.
  const sigset_t ends = end_signals();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &ends, &before);
  RunLinks links;
  // Where no process can be made for the run, it is refused: the promises
  // of the supervised run hold in no other way.
  const auto no_process = [&](int error) {
    close_links(links);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    std::cerr << "qzhost: no process could be made for the run (" << std::strerror(error) << ")\n";
    return false;
  };
  // The runner's standard output is passed on to the user's where that
  // holds no output; else to standard error, unless an output is written
  // to standard error itself; else nowhere.
  const bool out_is_output = outputs.holds_output(1);
  const bool out_passed = !out_is_output || !outputs.writes_descriptor(2);
  if (::pipe2(links.reports.data(), O_CLOEXEC) != 0) return no_process(errno);
  if (::pipe2(links.wake.data(), O_CLOEXEC | O_NONBLOCK) != 0) return no_process(errno);
  if (out_passed && ::pipe2(links.out.data(), O_CLOEXEC) != 0) return no_process(errno);
  if (::pipe2(links.err.data(), O_CLOEXEC) != 0) return no_process(errno);
  void* shared = ::mmap(nullptr, sizeof(std::atomic<std::uint32_t>), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return no_process(errno);
  links.claim = new (shared) std::atomic<std::uint32_t>(kClaimOpen);
  for (const int fd : {links.reports[0], links.wake[0], links.out[0], links.err[0]}) {
    if (fd >= 0) forbid_descriptor(outputs, fd);
  }
  // The user's descriptors that hold an output's file, known before the
  // outputs are opened (their work files are new files).
  const std::vector<int> on_dev_null = outputs.descriptors_on_outputs();
  // Every check has passed: the outputs are opened before the runner is
  // made, so that it never holds one and never waits for them.
  if (!outputs.open()) {
    close_links(links);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return false;
  }
  const std::uint64_t key = run_key();
  const pid_t supervisor = ::getpid();
  const pid_t runner = ::fork();
  if (runner < 0) {
    const int error = errno;
    outputs.discard();
    return no_process(error);
  }
  if (runner > 0) {
    // The runner makes the group itself too: whichever comes first, no
    // process it forks is outside it.
    ::setpgid(runner, runner);
    for (int* fd : {&links.reports[1], &links.out[1], &links.err[1]}) {
      if (*fd >= 0) ::close(*fd);
      *fd = -1;
    }
    UserStreams user;
    user.err = user_stream(2);
    if (user.err) std::cerr.rdbuf(user.err.get());
    std::ostream* out_to = nullptr;
    int out_fd = -1;
    if (out_passed && !out_is_output) {
      user.out = user_stream(1);
      if (user.out) user.out_stream = std::make_unique<std::ostream>(user.out.get());
      out_to = user.out_stream.get();
      out_fd = 1;
    } else if (out_passed) {
      out_to = &std::cerr;
      out_fd = 2;
    }
    for (const std::unique_ptr<FdBuf>* b : {&user.err, &user.out}) {
      if (*b) (*b)->give_way(&g_signalled, links.wake[0]);
    }
    // The supervisor has nothing to flush or destroy: it ends at once.
    const int status = supervise(runner, links, key, outputs, before, out_to, out_fd);
    std::cerr.flush();
    if (user.out_stream) user.out_stream->flush();
    flush_coverage();
    ::_exit(status);
  }
  RunnerStart start;
  start.reports = links.reports[1];
  start.out = links.out[1];
  start.err = links.err[1];
  start.key = key;
  start.supervisor = supervisor;
  start.claim = links.claim;
  start.on_dev_null = on_dev_null;
  // As the C library buffers a program's standard output on a terminal.
  start.line_buffered = out_passed && ::isatty(out_is_output ? 2 : 1) == 1;
  for (int* fd : {&links.reports[0], &links.wake[0], &links.wake[1], &links.out[0], &links.err[0]}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  become_runner(outputs, start);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return true;
}

}  // namespace qz::host
