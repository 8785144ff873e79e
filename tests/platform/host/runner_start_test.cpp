// qzhost's runner as it starts: it loads the project's libraries (an
// installation without them ends the run with 2, every output kept); it
// leads a process group of its own, which
// every end of the run ends, so that no helper a called function leaves
// behind outlives the run (nor the grace kill); and a library's standard
// output, a pipe in the runner, is line-buffered where the user's is a
// terminal, so that its printed lines come in order with its standard
// error and the host's lines, and none is lost when the runner ends at once
// (Ctrl-C, the grace kill, an abort, _exit). The terminal is a
// pseudo-terminal that is qzhost's controlling terminal, with qzhost's
// group in the foreground, as a shell leaves it.
//
// Workload: a few qzhost runs per test, the longest waiting out the grace
// (3 seconds).
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "rogue_run.h"
#include "spawned_host.h"

namespace {

namespace fs = std::filesystem;
using qz::test::slurp;

// A process as /proc shows it: gone (or a zombie, which has ended), else
// its process group.
struct ProcessState {
  bool alive = false;
  pid_t group = 0;
  bool stopped = false;  // by a signal (state T)
};

ProcessState process_state(pid_t pid) {
  const std::string stat = slurp("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return {};
  std::istringstream fields(stat.substr(close + 1));
  std::string state;
  pid_t parent = 0, group = 0;
  fields >> state >> parent >> group;
  return {state != "Z" && state != "X", group, state == "T"};
}

// The first process that `pid` started (from /proc), 0 none.
pid_t first_child(pid_t pid) {
  std::istringstream in(slurp("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children"));
  pid_t child = 0;
  in >> child;
  return child;
}

// Waits at most five seconds for `done` to hold; false when it did not.
template <class Done>
bool wait_until(Done done) {
  for (int k = 0; k < 250; ++k) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

// The processes alive in the process group `group`.
std::vector<pid_t> group_members(pid_t group) {
  std::vector<pid_t> out;
  std::error_code ec;
  for (const auto& p : fs::directory_iterator("/proc", ec)) {
    const std::string name = p.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(name));
    const ProcessState s = process_state(pid);
    if (s.alive && s.group == group) out.push_back(pid);
  }
  return out;
}

class RunnerGroup : public qz::test::RogueRun {
 protected:
  void TearDown() override {
    end_helpers();
    RogueRun::TearDown();
  }
  // A helper that a failed case left behind goes now (one still in the
  // group it was made in, not a later process that took its number).
  void end_helpers() const {
    for (const auto& [pid, group] : helpers()) {
      const ProcessState s = process_state(pid);
      if (s.alive && s.group == group) kill(pid, SIGKILL);
    }
  }
  // The helpers that qzhost_rogue_stubborn_helpers left, with the group
  // each was in (helpers.pid).
  std::vector<std::pair<pid_t, pid_t>> helpers() const {
    std::vector<std::pair<pid_t, pid_t>> out;
    std::istringstream in(slurp(dir / "helpers.pid"));
    pid_t pid = 0, group = 0;
    while (in >> pid >> group) out.emplace_back(pid, group);
    return out;
  }
};

// A call leaves two helpers behind (a child and its child) that ignore
// every signal they can and sleep 30 seconds; then the run ends, each way
// in turn: it passes, an end signal comes while a call ignores it (the
// grace kill), a call ends the runner with _exit. Once qzhost has ended no
// process of the runner's group is left, neither helper among them, and
// qzhost ends as it would without them.
TEST_F(RunnerGroup, NoHelperOutlivesTheRun) {
  const struct {
    const char* what;
    const char* calls;  // after the helpers are made
    bool signalled;     // SIGTERM once the call marked that it began
    int status;         // qzhost's exit status, or with `signalled` the signal that ends it
  } cases[] = {
      {"the run passes", "", false, 0},
      {"the grace kill", "call qzhost_rogue_take_ends 1 20000\n", true, SIGTERM},
      {"the runner ends with _exit", "call qzhost_toy_bare_exit 3\n", false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir / "helpers.pid");
    put_scenario("helpers.scn", std::string("call qzhost_rogue_stubborn_helpers\n") + c.calls);
    const pid_t pid = start({"helpers.scn", "--transcript", "out.txt"});
    ASSERT_GT(pid, 0);
    if (c.signalled) {
      ASSERT_TRUE(wait_for_marker("call.marker")) << errors();
      ASSERT_EQ(kill(pid, SIGTERM), 0);
    }
    const int status = wait_for(pid, 20);
    ASSERT_NE(status, -1) << "qzhost did not end: " << errors();
    if (c.signalled) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.status) << status << errors();
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << status << errors();
    }
    const auto left = helpers();
    ASSERT_EQ(left.size(), 2U) << slurp(dir / "helpers.pid");
    for (const auto& [helper, group] : left) {
      // SIGKILL is sent before qzhost ends; the helper may take a moment
      // to go.
      for (int k = 0; k < 150 && process_state(helper).alive; ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      EXPECT_FALSE(process_state(helper).alive) << "helper " << helper << " outlived the run";
      EXPECT_NE(group, getpgrp()) << "the helper was in the test's own group";
      EXPECT_TRUE(group_members(group).empty()) << "a process of the runner's group " << group << " is left";
    }
    end_helpers();
  }
}

// The runner loads the project's libraries before anything of the
// scenario runs; where they cannot be loaded (an installation without
// them) the run ends with 2, said with the loader's reason, every output
// as it was.
TEST_F(RunnerGroup, ProjectLibrariesThatCannotBeLoadedEndTheRunWith2) {
  put_scenario("plain.scn", "");
  seed_outputs();
  qz::test::HostStart how;
  how.args = {"plain.scn", "--transcript", "out.txt", "--dump", "out.dump", "--svg", "out.svg"};
  how.env = {std::string("LD_PRELOAD=") + QZHOST_NO_LIBRARIES};
  const pid_t pid = qz::test::start_host(dir, how);
  ASSERT_GT(pid, 0);
  const int status = wait_for(pid, 20);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status << errors();
  EXPECT_EQ(errors(),
            "qzhost: the project's libraries could not be loaded (/nonexistent/libqzhost_libraries.so: cannot open "
            "shared object file: No such file or directory); no output file is replaced\n");
  expect_kept();
}

// What qzhost showed on its terminal, and how it ended.
struct TerminalRun {
  int status = -1;   // its wait status, -1 when it did not end in time (killed)
  std::string seen;  // every byte the terminal got
};

// A new pseudo-terminal, no output processing or echo on it (Ctrl-C and
// Ctrl-Z still signal its foreground group). The test holds its far end
// open until the end, so that what it shows stays readable.
struct Terminal {
  Terminal() {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, name.data(), name.size()) != 0) {
      return;
    }
    slave = open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios mode{};
    if (slave < 0 || tcgetattr(slave, &mode) != 0) return;
    mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
    ok = tcsetattr(slave, TCSANOW, &mode) == 0;
  }
  ~Terminal() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // In a child: makes the terminal the controlling terminal of a new
  // session that the child leads, its group in the foreground. Result:
  // the terminal's descriptor, -1 when it failed.
  int take_in_child() const {
    if (setsid() < 0) return -1;
    return open(name.data(), O_RDWR);
  }
  // Appends what the terminal shows now to `seen`.
  void read_into(std::string& seen) const {
    std::array<char, 4096> buf{};
    pollfd p{master, POLLIN, 0};
    while (poll(&p, 1, 20) > 0 && (p.revents & POLLIN) != 0) {
      const ssize_t n = read(master, buf.data(), buf.size());
      if (n <= 0) break;
      seen.append(buf.data(), static_cast<std::size_t>(n));
    }
  }
  // Types `key` (a control character: Ctrl-C is 3, Ctrl-Z 26).
  bool type(char key) const { return write(master, &key, 1) == 1; }

  int master = -1;
  int slave = -1;
  std::array<char, 128> name{};
  bool ok = false;
};

class RunnerTerminal : public qz::test::RogueRun {
 protected:
  // In a child: qzhost with `argv` in `where`, its standard output and
  // error the terminal `tty`, standard input /dev/null. Never returns.
  [[noreturn]] static void exec_host(int tty, const std::string& where, std::vector<char*>& argv) {
    const int none = open("/dev/null", O_RDONLY);
    if (tty < 0 || none < 0 || dup2(none, 0) < 0 || dup2(tty, 1) < 0 || dup2(tty, 2) < 0 ||
        chdir(where.c_str()) != 0) {
      _exit(126);
    }
    qz::test::close_inherited_descriptors();
    setenv("ASAN_OPTIONS", "allocator_may_return_null=1:detect_leaks=0", 1);
    for (int s = 1; s < NSIG; ++s) {
      if (s != SIGKILL && s != SIGSTOP) signal(s, SIG_DFL);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  std::vector<std::string> host_args(const std::vector<std::string>& args) const {
    std::vector<std::string> all = {QZHOST_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    return all;
  }
  static std::vector<char*> pointers(std::vector<std::string>& all) {
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
  }

  // Starts qzhost with `args` in the scratch folder as the leader of a new
  // session whose controlling terminal is a new pseudo-terminal. Once the
  // terminal shows `cue` (empty: never) Ctrl-C is typed. Reads the
  // terminal until qzhost has ended (at most 20 seconds).
  TerminalRun run_on_terminal(const std::vector<std::string>& args, const std::string& cue) {
    TerminalRun run;
    const Terminal terminal;
    EXPECT_TRUE(terminal.ok);
    if (!terminal.ok) return run;
    std::vector<std::string> all = host_args(args);
    std::vector<char*> argv = pointers(all);
    const std::string where = dir.string();
    const pid_t pid = fork();
    if (pid == 0) exec_host(terminal.take_in_child(), where, argv);
    EXPECT_GT(pid, 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool typed = cue.empty();
    while (pid > 0) {
      terminal.read_into(run.seen);
      if (!typed && run.seen.find(cue) != std::string::npos) typed = terminal.type('\x03');
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        run.status = status;
        break;
      }
      if (std::chrono::steady_clock::now() > until) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        break;
      }
    }
    terminal.read_into(run.seen);
    return run;
  }
};

constexpr const char* kPrinted = "a printed line of the library on 1\na printed line of the library on 2\n";

// A call prints a line to standard output and one to standard error
// through the C library (no flush), on a terminal; then the run ends, each
// way in turn. Both lines reach the terminal first, the standard output
// line before the standard error line, whatever ends the runner.
TEST_F(RunnerTerminal, APrintedLineComesInOrderAndIsNeverLost) {
  const struct {
    const char* what;
    const char* calls;  // after the printing call
    const char* cue;    // Ctrl-C once the terminal shows this (empty: none)
    bool signalled;     // qzhost ends by SIGINT, else it exits
    int status;         // its exit status
  } cases[] = {
      {"the run passes", "", "", false, 0},
      {"_exit in a call", "call qzhost_toy_bare_exit 3\n", "", false, 1},
      {"an abort in a call", "call qzhost_toy_abort\n", "", false, 1},
      {"Ctrl-C", "call qzhost_toy_sleep 20000\n", "on 2\n", true, 0},
      {"Ctrl-C and the grace kill", "call qzhost_rogue_take_ends 1 20000\n", "on 2\n", true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put_scenario("print.scn", std::string("call qzhost_rogue_print\n") + c.calls);
    const TerminalRun run = run_on_terminal({"print.scn", "--transcript", "out.txt"}, c.cue);
    ASSERT_NE(run.status, -1) << "qzhost did not end: " << run.seen;
    EXPECT_TRUE(run.seen.starts_with(kPrinted)) << run.seen;
    if (c.signalled) {
      EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGINT) << run.status << run.seen;
      EXPECT_NE(run.seen.find("qzhost: ended by signal 2 (Interrupt); no output file is replaced\n"),
                std::string::npos)
          << run.seen;
    } else {
      EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == c.status) << run.status << run.seen;
    }
    EXPECT_EQ(slurp(dir / "out.txt").find("a printed line"), std::string::npos);
  }
}

}  // namespace

namespace {

// As a shell with job control runs qzhost on a terminal (its own process
// group in the terminal's foreground, the shell another group of the
// session): Ctrl-Z stops qzhost and its runner with it (the runner's own
// group is no foreground group), continuing qzhost continues the runner,
// and Ctrl-C then ends the run by SIGINT.
TEST_F(RunnerTerminal, CtrlZStopsTheRunnerToo) {
  put_scenario("stop.scn", "call qzhost_rogue_print\ncall qzhost_toy_sleep 20000\n");
  const Terminal terminal;
  ASSERT_TRUE(terminal.ok);
  std::vector<std::string> all = host_args({"stop.scn", "--transcript", "out.txt"});
  std::vector<char*> argv = pointers(all);
  const std::string where = dir.string();
  // The shell: it gives qzhost's group the terminal and waits; its exit
  // status is qzhost's, 128 + N for an end by signal N.
  const pid_t shell = fork();
  if (shell == 0) {
    const int tty = terminal.take_in_child();
    const pid_t host = fork();
    if (host == 0) {
      setpgid(0, 0);
      exec_host(tty, where, argv);
    }
    setpgid(host, host);
    signal(SIGTTOU, SIG_IGN);
    if (tty < 0 || tcsetpgrp(tty, host) != 0) _exit(126);
    int status = 0;
    while (waitpid(host, &status, 0) < 0 && errno == EINTR) {
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
  ASSERT_GT(shell, 0);
  std::string seen;
  const bool cued = wait_until([&] {
    terminal.read_into(seen);
    return seen.find("on 2\n") != std::string::npos;
  });
  const pid_t host = first_child(shell);
  const pid_t runner = first_child(host);
  EXPECT_TRUE(cued) << seen;
  EXPECT_GT(runner, 0);
  if (cued && runner > 0) {
    ASSERT_TRUE(terminal.type('\x1a'));
    EXPECT_TRUE(wait_until([&] { return process_state(host).stopped; })) << "qzhost did not stop";
    EXPECT_TRUE(wait_until([&] { return process_state(runner).stopped; })) << "the runner went on";
    kill(host, SIGCONT);
    EXPECT_TRUE(wait_until([&] { return !process_state(runner).stopped; })) << "the runner was not continued";
    ASSERT_TRUE(terminal.type('\x03'));
  }
  const int status = wait_for(shell, 20);
  terminal.read_into(seen);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGINT) << status << seen;
  EXPECT_TRUE(seen.starts_with(kPrinted)) << seen;
}

}  // namespace
