// Test support: starting another program from a test with none of the test
// process's descriptors above 2. A test owes nothing to whoever started it:
// under CTest descriptor 3 is CTest's own log, and a shell or a build tool
// may hold any other number open (`exec 3>file`, `time -o FILE`); a program
// a test starts that writes to the descriptors it finds (a careless library
// loaded into qzhost does) must not reach them, and a test that needs a
// descriptor nobody opened must not take one of those to be free.
//
// The replacements of std::system and popen here start the shell through
// posix_spawn with every descriptor above 2 closed in the child before the
// shell runs; a test that starts a program through posix_spawn by itself
// adds add_close_inherited_descriptors() to its file actions, and one that
// forks and execs calls close_inherited_descriptors() in the child before
// the exec. Header only;
// workload: a few hundred programs started per test program.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>

extern char** environ;

namespace qz::test {

// A descriptor number that is closed in every program the helpers below
// start (and in a forked child after close_inherited_descriptors()), for a
// test that needs a descriptor nobody opened. Every number above 2 is, as
// long as the test's own command line does not open it; this one is used
// by convention so that such a command line can keep clear of it.
inline constexpr int closed_descriptor() { return 4; }

// In a child made by fork, before its exec: closes every descriptor above
// 2. Only async-signal-safe calls (the parent may have other threads).
inline void close_inherited_descriptors() noexcept {
  if (::close_range(3, ~0U, 0) == 0) return;
  // A kernel without close_range: every number up to the limit.
  rlimit limit{};
  const long top = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                       ? static_cast<long>(limit.rlim_cur)
                       : 65536;
  for (long fd = 3; fd < top; ++fd) ::close(static_cast<int>(fd));
}

// For a child started by posix_spawn: adds to `actions` the closing of
// every descriptor above 2. Add it after the actions that put descriptors
// on 0 to 2 (a dup2 from a number above 2 needs that number still open).
// Result: 0, or the error number of posix_spawn_file_actions_addclosefrom_np.
inline int add_close_inherited_descriptors(posix_spawn_file_actions_t& actions) {
  return posix_spawn_file_actions_addclosefrom_np(&actions, 3);
}

namespace detail {

// Starts `/bin/sh -c command` with every descriptor above 2 closed; when
// `output` is 0 or more, the shell's standard output is that descriptor
// (the caller's copy stays open). Result: the shell's process id, -1 when
// it could not be started (errno set).
inline pid_t spawn_shell(const std::string& command, int output) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return -1;
  int r = 0;
  if (output >= 0) r = posix_spawn_file_actions_adddup2(&actions, output, 1);
  // After the dup2: the pipe's own number above 2 goes too.
  if (r == 0) r = add_close_inherited_descriptors(actions);
  pid_t pid = -1;
  std::string sh = "sh", dash_c = "-c", line = command;
  char* argv[] = {sh.data(), dash_c.data(), line.data(), nullptr};
  if (r == 0) r = posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (r != 0) {
    errno = r;
    return -1;
  }
  return pid;
}

// Waits for the child `pid`, through interruptions. Result: its wait
// status, -1 when it is no child of this process.
inline int wait_status(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

}  // namespace detail

// Runs the shell command line `command` as std::system does (/bin/sh -c,
// the caller's environment, standard streams and working folder), except
// that the shell and what it runs hold no descriptor above 2 of the test
// process. Result: the shell's wait status, as std::system gives it (read
// it with WIFEXITED/WEXITSTATUS); -1 when no process could be made.
inline int run_shell(const std::string& command) {
  const pid_t pid = detail::spawn_shell(command, -1);
  return pid < 0 ? -1 : detail::wait_status(pid);
}

// A shell command line run with its standard output read by the test, as
// popen(command, "r") does, with no descriptor above 2 of the test process
// in the shell. The command starts when the object is made; finish() reads
// its output to the end and waits for it. Several may run at once (each
// holds only its own pipe). An object that was never finished closes its
// pipe and waits for the shell when it is destroyed.
class ShellPipe {
 public:
  explicit ShellPipe(const std::string& command) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return;
    pid_ = detail::spawn_shell(command, ends[1]);
    ::close(ends[1]);
    if (pid_ < 0) {
      ::close(ends[0]);
      return;
    }
    read_end_ = ends[0];
  }
  ShellPipe(ShellPipe&& other) noexcept
      : pid_(std::exchange(other.pid_, -1)), read_end_(std::exchange(other.read_end_, -1)) {}
  ShellPipe& operator=(ShellPipe&&) = delete;
  ShellPipe(const ShellPipe&) = delete;
  ShellPipe& operator=(const ShellPipe&) = delete;
  ~ShellPipe() {
    if (read_end_ >= 0) ::close(read_end_);
    if (pid_ >= 0) detail::wait_status(pid_);
  }

  // Whether the shell was started.
  bool started() const { return pid_ >= 0; }

  // Appends the command's standard output, read to its end, to `out`, then
  // waits for the shell. Result: its wait status, as pclose gives it; -1
  // when it was not started or is finished already.
  int finish(std::string& out) {
    if (pid_ < 0) return -1;
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(read_end_, buffer, sizeof buffer);
      if (n > 0) {
        out.append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        break;
      }
    }
    ::close(std::exchange(read_end_, -1));
    return detail::wait_status(std::exchange(pid_, -1));
  }

 private:
  pid_t pid_ = -1;      // the shell, -1 when not started or finished
  int read_end_ = -1;   // this process's end of the pipe of its standard output
};

}  // namespace qz::test
