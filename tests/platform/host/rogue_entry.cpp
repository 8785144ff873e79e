// A test's own library of careless calls for the host program's hostile
// tests, loaded by a scenario: calls that close every descriptor above 2
// and open a file of their own (also at load time, when QZROGUE_AT_LOAD is
// set), write a line to descriptors 3 to 63, write a line, eight bytes or a
// flood to every pipe the process holds (the host's report channel among
// them), fork a helper whose exec fails and which calls exit(127), one that
// crashes, one that calls exit(0) later, call daemon(), fork and go on in
// both processes, clear the death signal the process was given and sleep,
// leave every signal blocked, leave SIGTERM, SIGINT and SIGHUP ignored or
// handled by a handler of its own (and sleep with them so), make every
// descriptor from some number on non-blocking, make the destructor slow,
// write a debugging line to standard output or error, or one without its
// line end as a printf does, print one through the C library's streams,
// make standard error non-blocking and write to it until its pipe is full,
// and leave helpers behind that ignore every signal they can and sleep.
//
// Workload: one call each; a flood of 256 KiB, or what a pipe holds.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Closes every descriptor above 2 and opens rogue.txt in the working
// folder, which takes the lowest number free, and writes a line to it.
void close_all_and_open() {
  for (int fd = 3; fd < 4096; ++fd) ::close(fd);
  const int fd = ::open("rogue.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    static const char line[] = "the library's own file\n";
    if (::write(fd, line, sizeof line - 1) < 0) return;
  }
}

__attribute__((constructor)) void at_load() {
  if (std::getenv("QZROGUE_AT_LOAD") != nullptr) close_all_and_open();
}

// The descriptors above 2 that are pipes.
std::vector<int> pipes() {
  std::vector<int> out;
  for (int fd = 3; fd < 4096; ++fd) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) out.push_back(fd);
  }
  return out;
}

void write_all(int fd, const void* bytes, std::size_t n) {
  const char* p = static_cast<const char*>(bytes);
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w <= 0) return;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

}  // namespace

// Closes every descriptor above 2 and opens a file of its own. Returns 0.
extern "C" __attribute__((visibility("default"))) int qzhost_rogue_close_and_open(void) {
  close_all_and_open();
  return 0;
}

// Writes a line to each of descriptors 3 to 63 (those open take it).
// Returns 0.
extern "C" __attribute__((visibility("default"))) int qzhost_rogue_scribble(void) {
  static const char line[] = "a line of the library\n";
  for (int fd = 3; fd < 64; ++fd) {
    if (::write(fd, line, sizeof line - 1) < 0) continue;
  }
  return 0;
}

// Writes to every pipe the process holds (the host's report channel among
// them): `how` 1 a line, 2 eight bytes of a report as an earlier host
// framed its verdict 0, 3 a flood of 256 KiB. Returns 0.
extern "C" __attribute__((visibility("default"))) int qzhost_rogue_write_pipes(int how) {
  static const char line[] = "a line of the library\n";
  const unsigned char verdict[8] = {'V', 0, 0, 0, 0, 0, 0, 0};
  const std::string flood(256 * 1024, 'f');
  for (const int fd : pipes()) {
    if (how == 1) write_all(fd, line, sizeof line - 1);
    if (how == 2) write_all(fd, verdict, sizeof verdict);
    if (how == 3) write_all(fd, flood.data(), flood.size());
  }
  return 0;
}

// Forks a helper, the common careless way: `how` 1 its exec fails and it
// calls exit(127); 2 it crashes; 3 it calls exit(0) after 300 ms, long
// after the call returned (not waited for). The call waits for the first
// two. Returns 0.
extern "C" __attribute__((visibility("default"))) int qzhost_rogue_helper(int how) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (how == 1) {
      ::execl("/nonexistent/helper", "helper", static_cast<char*>(nullptr));
      std::exit(127);
    }
    if (how == 2) {
      volatile int* nowhere = nullptr;
      *nowhere = 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::exit(0);
  }
  if (pid > 0 && how != 3) ::waitpid(pid, nullptr, 0);
  return 0;
}

// Goes on as a daemon (daemon(): the calling process ends, a child of it
// goes on). Returns 0 in the child.
extern "C" __attribute__((visibility("default"))) int qzhost_rogue_daemon(void) {
  if (::daemon(1, 1) != 0) return -1;
  return 0;
}

// Forks, and both processes go on from the call. Returns 0 in each.
extern "C" __attribute__((visibility("default"))) int qzhost_rogue_fork(void) {
  static_cast<void>(::fork());
  return 0;
}

namespace {

// Marks that a call got so far: the file `name` in the working folder.
void mark(const char* name) {
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) ::close(fd);
}

}  // namespace

// Clears the death signal the process was given (marked by the file
// call.marker), then sleeps `ms` milliseconds. Returns 0.
extern "C" __attribute__((visibility("default"))) int qzhost_rogue_orphan(int ms) {
  ::prctl(PR_SET_PDEATHSIG, 0);
  mark("call.marker");
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  return 0;
}

// Blocks every signal and returns so (0), marked by the file call.marker.
extern "C" __attribute__((visibility("default"))) int qzhost_rogue_block_all(void) {
  sigset_t all;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, nullptr);
  mark("call.marker");
  return 0;
}

namespace {

int g_slow_end_ms = 0;  // how long the library's destructor takes, 0 none

// Marks its start with the file ending.marker in the working folder, then
// takes its time.
__attribute__((destructor)) void at_end() {
  if (g_slow_end_ms <= 0) return;
  mark("ending.marker");
  std::this_thread::sleep_for(std::chrono::milliseconds(g_slow_end_ms));
}

}  // namespace

// Makes the library's destructor, when the process ends, take `ms`
// milliseconds (after marking its start). Returns 0.
extern "C" __attribute__((visibility("default"))) int qzhost_rogue_slow_end(int ms) {
  g_slow_end_ms = ms;
  return 0;
}

namespace {

volatile std::sig_atomic_t g_taken = 0;  // end signals the library's own handler took

void take_end_signal(int) { g_taken = g_taken + 1; }

}  // namespace

// Leaves SIGTERM, SIGINT and SIGHUP, as a library that cleans up does:
// `how` 1 ignored, 2 handled by a handler of its own that only counts
// them; marks that with the file call.marker, then sleeps `ms`
// milliseconds. Returns 0.
extern "C" __attribute__((visibility("default"))) int qzhost_rogue_take_ends(int how, int ms) {
  struct sigaction action {};
  action.sa_handler = how == 1 ? SIG_IGN : take_end_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
  mark("call.marker");
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  return 0;
}

// Makes every descriptor from `from` to 4095 non-blocking (O_NONBLOCK), as
// a library that polls what it finds does. Returns 0.
extern "C" __attribute__((visibility("default"))) int qzhost_rogue_nonblock(int from) {
  for (int fd = from; fd < 4096; ++fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  }
  return 0;
}

// Writes "a line of the library on FD" and a newline to descriptor `fd`,
// as a debugging printf does (1 standard output, 2 standard error).
// Returns 0.
extern "C" __attribute__((visibility("default"))) int qzhost_rogue_say(int fd) {
  const std::string line = "a line of the library on " + std::to_string(fd) + "\n";
  write_all(fd, line.data(), line.size());
  return 0;
}

// Writes "a part line of the library on FD", without a line end, through
// the C library's stream of descriptor `fd` (1 stdout, 2 stderr), as a
// printf("done") does, and leaves it there (stdout is not flushed).
// Returns 0.
extern "C" __attribute__((visibility("default"))) int qzhost_rogue_say_part(int fd) {
  std::fprintf(fd == 1 ? stdout : stderr, "a part line of the library on %d", fd);
  return 0;
}

// Makes standard error non-blocking (O_NONBLOCK), as a library that polls
// it does, and writes "a line of the library, flooding N" lines to it
// until one finds the pipe full (its reader stalls), at most 4 MiB of
// them; then marks that with the file call.marker. Returns the lines
// written.
extern "C" __attribute__((visibility("default"))) int qzhost_rogue_fill_stderr(void) {
  const int flags = ::fcntl(2, F_GETFL);
  if (flags < 0 || ::fcntl(2, F_SETFL, flags | O_NONBLOCK) < 0) return -1;
  int lines = 0;
  for (std::size_t written = 0; written < (std::size_t{4} << 20);) {
    const std::string line = "a line of the library, flooding " + std::to_string(lines) + "\n";
    const ssize_t w = ::write(2, line.data(), line.size());
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) break;
    // A write of less than PIPE_BUF bytes to a pipe goes whole or not at all.
    written += static_cast<std::size_t>(w);
    ++lines;
  }
  mark("call.marker");
  return lines;
}

// Prints "a printed line of the library on 1" to standard output and then
// "a printed line of the library on 2" to standard error through the C
// library's streams, as a debugging printf does, without flushing either.
// Returns 0.
extern "C" __attribute__((visibility("default"))) int qzhost_rogue_print(void) {
  std::printf("a printed line of the library on 1\n");
  std::fprintf(stderr, "a printed line of the library on 2\n");
  return 0;
}

namespace {

// In a helper: ignores every signal it can, adds "PID PGID" of the
// process as a line to helpers.pid in the working folder.
void become_stubborn_helper() {
  for (int s = 1; s < NSIG; ++s) {
    if (s != SIGKILL && s != SIGSTOP) std::signal(s, SIG_IGN);
  }
  const std::string line = std::to_string(::getpid()) + " " + std::to_string(::getpgrp()) + "\n";
  const int fd = ::open("helpers.pid", O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd >= 0) {
    write_all(fd, line.data(), line.size());
    ::close(fd);
  }
}

}  // namespace

// Leaves two helpers behind, as a library that starts a server of its own
// does: a child that ignores every signal it can, forks a grandchild
// alike, and both sleep 30 seconds; each adds "PID PGID" to helpers.pid in
// the working folder. The call returns (0) once both lines are there, or
// after 5 seconds.
extern "C" __attribute__((visibility("default"))) int qzhost_rogue_stubborn_helpers(void) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    become_stubborn_helper();
    if (::fork() == 0) become_stubborn_helper();
    std::this_thread::sleep_for(std::chrono::seconds(30));
    ::_exit(0);
  }
  for (int k = 0; k < 250; ++k) {
    std::ifstream in("helpers.pid");
    std::string a, b;
    if (std::getline(in, a) && std::getline(in, b)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}
