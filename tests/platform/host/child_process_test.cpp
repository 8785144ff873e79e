// The programs the tests start hold no descriptor of the test process above
// 2 (support/child_process.h): a shell run as std::system would run it, one
// whose output the test reads, a child forked and executed by a test and
// one started by posix_spawn, each with a file of the test open that is
// not close-on-exec. Each child's shell lists its own descriptors.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "support/child_process.h"
#include "support/scratch_folder.h"

namespace {

// The shell command line that lists the shell's open descriptors with
// what each is open on (`N -> /path`) on its standard output: ls, a
// process of its own, reads them, and the command after it keeps the
// shell from becoming ls.
constexpr const char* kList = "ls -l /proc/$$/fd; :";

// The same listing written into the file `out` (quoted for the shell):
// the redirection is ls's own, so the shell's descriptors stay as they were.
std::string list_into(const std::string& out) { return "ls -l /proc/$$/fd > " + out + "; :"; }

// What the file `path` holds, empty when it cannot be read.
std::string listing_in(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Starts `/bin/sh -c command` by posix_spawn, with or without the closing
// of the descriptors above 2, and waits. Result: its wait status.
int spawned(const std::string& command, bool closing) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (closing) qz::test::add_close_inherited_descriptors(actions);
  std::string sh = "sh", c = "-c", line = command;
  char* argv[] = {sh.data(), c.data(), line.data(), nullptr};
  pid_t pid = -1;
  const int r = posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = -1;
  if (r == 0) waitpid(pid, &status, 0);
  return status;
}

// A descriptor of the test, closed when the test ends.
struct Held {
  explicit Held(int n) : fd(n) {}
  int fd;  // -1 when none
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (fd >= 0) close(fd);
  }
};

TEST(ChildProcess, AProgramATestStartsHoldsNoDescriptorOfTheTestAbove2) {
  const qz::test::ScratchFolder scratch("child_process_");
  const std::filesystem::path& dir = scratch.path();
  // Two files of the test, open across an exec: one on the lowest free
  // number, one on the lowest free from 200 up.
  const Held low{open((dir / "held_low").c_str(), O_RDWR | O_CREAT, 0600)};
  ASSERT_GT(low.fd, 2);
  const Held opened{open((dir / "held_high").c_str(), O_RDWR | O_CREAT, 0600)};
  ASSERT_GT(opened.fd, 2);
  const Held high{fcntl(opened.fd, F_DUPFD, 200)};
  ASSERT_GE(high.fd, 200);
  const std::string out = "'" + (dir / "list").string() + "'";
  const struct {
    const char* what;
    std::function<int()> start;  // wait status; the listing in `list`
    bool closing;                // the way closes the descriptors above 2
  } cases[] = {
      {"run_shell", [&] { return qz::test::run_shell(list_into(out)); }, true},
      {"ShellPipe",
       [&] {
         qz::test::ShellPipe pipe(kList);
         std::string listing;
         const int status = pipe.finish(listing);
         std::ofstream(dir / "list", std::ios::binary) << listing;
         return status;
       },
       true},
      {"fork and close_inherited_descriptors()",
       [&] {
         const std::string line = list_into(out);
         const pid_t pid = fork();
         if (pid == 0) {
           qz::test::close_inherited_descriptors();
           execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
           _exit(127);
         }
         int status = -1;
         waitpid(pid, &status, 0);
         return status;
       },
       true},
      {"posix_spawn with add_close_inherited_descriptors()",
       [&] { return spawned(list_into(out), true); }, true},
      // The listing sees a descriptor that is passed on.
      {"posix_spawn without it", [&] { return spawned(list_into(out), false); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir / "list");
    const int status = c.start();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string listing = listing_in(dir / "list");
    // The shell may hold descriptors of its own; none is the test's.
    for (const char* held : {"held_low", "held_high"}) {
      const std::string target = std::filesystem::canonical(dir / held).string();
      const bool found = listing.find("-> " + target + "\n") != std::string::npos;
      EXPECT_EQ(found, !c.closing) << held << "\n" << listing;
    }
  }
}

}  // namespace
