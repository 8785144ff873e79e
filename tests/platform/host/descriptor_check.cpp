// The host tests against the descriptors of whoever runs them: runs the host
// test program on the tests a filter selects (those that start qzhost with
// the careless library, which writes a line to every descriptor from 3 to
// 63 it finds) with files of this program's own open on descriptors 3, 4
// and 63 (the number CTest's own log has, the one a test once took to be
// free, and the last the library writes to) and no other above 2, as a
// caller such as `exec 3>file; ctest` or `time -o FILE ctest` leaves them.
// Passes when the tests pass and none of the three files got a byte.
//
// Usage: qzhost_descriptor_check PROGRAM FILTER
// Exit status 0 when the selected tests passed (at least one ran) and the
// files are empty; 1 otherwise, saying which file got what or how the
// tests ended; 2 for a wrong command line or a file that could not be
// made. The program's output is passed on. Workload: one run of the
// selected tests.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <string>

#include "support/child_process.h"

namespace {

// The caller's descriptors this check holds open for the tests.
constexpr std::array<int, 3> kCallerDescriptors = {3, 4, 63};

// Opens an unnamed scratch file on descriptor `fd` (made in TMPDIR, else
// /tmp, and removed at once, so nothing is left behind). Result: false
// when it could not be made.
bool open_scratch_on(int fd) {
  const char* tmp = std::getenv("TMPDIR");
  std::string name = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/qzhost_caller_XXXXXX";
  const int made = ::mkstemp(name.data());
  if (made < 0) return false;
  ::unlink(name.c_str());
  if (made == fd) return true;
  const bool moved = ::dup2(made, fd) == fd;
  ::close(made);
  return moved;
}

// The first bytes of what the file on `fd` holds, for the message.
std::string start_of(int fd) {
  std::array<char, 200> bytes{};
  const ssize_t n = ::pread(fd, bytes.data(), bytes.size(), 0);
  return n > 0 ? std::string(bytes.data(), static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: qzhost_descriptor_check PROGRAM FILTER\n");
    return 2;
  }
  // Only the descriptors opened here reach the tests.
  qz::test::close_inherited_descriptors();
  for (const int fd : kCallerDescriptors) {
    if (!open_scratch_on(fd)) {
      std::fprintf(stderr, "qzhost_descriptor_check: no scratch file could be opened on descriptor %d\n", fd);
      return 2;
    }
  }

  // The tests' standard output comes through a pipe, so that the count of
  // the tests that passed can be read; it is passed on as it comes.
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return 2;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
  std::string program = argv[1], filter = std::string("--gtest_filter=") + argv[2];
  char* child_argv[] = {program.data(), filter.data(), nullptr};
  pid_t pid = -1;
  const int started = posix_spawn(&pid, program.c_str(), &actions, nullptr, child_argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  if (started != 0) {
    std::fprintf(stderr, "qzhost_descriptor_check: %s could not be started\n", program.c_str());
    return 2;
  }
  std::string output;
  std::array<char, 4096> buffer{};
  for (ssize_t n; (n = ::read(ends[0], buffer.data(), buffer.size())) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    std::fwrite(buffer.data(), 1, static_cast<std::size_t>(n), stdout);
    output.append(buffer.data(), static_cast<std::size_t>(n));
  }
  std::fflush(stdout);
  ::close(ends[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }

  bool ok = true;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "qzhost_descriptor_check: the tests did not pass (wait status %d)\n", status);
    ok = false;
  }
  // "[  PASSED  ] 0 tests." when the filter selected nothing.
  const std::size_t passed = output.rfind("[  PASSED  ] ");
  if (passed == std::string::npos || output.compare(passed + 13, 2, "0 ") == 0) {
    std::fprintf(stderr, "qzhost_descriptor_check: no test of the filter %s passed\n", argv[2]);
    ok = false;
  }
  for (const int fd : kCallerDescriptors) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size != 0) {
      std::fprintf(stderr, "qzhost_descriptor_check: the caller's descriptor %d got %lld bytes: %s\n", fd,
                   static_cast<long long>(st.st_size), start_of(fd).c_str());
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
