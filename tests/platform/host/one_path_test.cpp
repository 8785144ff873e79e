// qzhost has one path, the supervised run, and its outputs hold whatever
// a careless library or user does: where no process can be made (fork or
// the channel's pipe fails) the run is refused with 2, every output as it
// was; a descriptor above 2 that an output names (/dev/fd/N however
// spelt, or the file it holds) is none of a library's in the runner and is
// appended to, not replaced; "-" is checked as /dev/stdout is (an input of
// the scenario by device and inode, standard output closed); and a call
// that makes the descriptors it finds non-blocking, the report channel and
// standard output among them, cuts no output of a passed run.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "rogue_run.h"
#include "spawned_host.h"

namespace {

namespace fs = std::filesystem;
using qz::test::HostStart;
using qz::test::slurp;
using qz::test::write_file;

class OnePath : public qz::test::RogueRun {
 protected:
  // Runs qzhost as `how` says and waits at most a minute for it. Result:
  // its exit status, -1 when it did not exit.
  int run_host(const HostStart& how) {
    const pid_t pid = qz::test::start_host(dir, how);
    if (pid <= 0) return -1;
    const int status = wait_for(pid, 60);
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// Where no process can be made for the run, it is refused before anything
// of a library runs: 2, said, every output as it was (a log standard
// output appends to included).
TEST_F(OnePath, WhereNoProcessCanBeMadeTheRunIsRefused) {
  put_scenario("plain.scn", "");
  const struct {
    const char* what;
    std::vector<std::string> env;
    const char* says;
  } cases[] = {
      {"fork fails", {std::string("LD_PRELOAD=") + QZHOST_NO_FORK},
       "qzhost: no process could be made for the run (Resource temporarily unavailable)\n"},
      {"the channel's pipe cannot be made", {std::string("LD_PRELOAD=") + QZHOST_NO_FORK, "QZNOFORK_PIPE=1"},
       "qzhost: no process could be made for the run (Too many open files)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    seed_outputs();
    write_file(dir / "ci.log", "earlier line\n");
    HostStart how;
    how.args = {"plain.scn", "--transcript", "/dev/stdout", "--dump", "out.dump", "--svg", "out.svg"};
    how.env = c.env;
    how.out = HostStart::Out::append;
    how.out_path = "ci.log";
    EXPECT_EQ(run_host(how), 2);
    EXPECT_EQ(errors(), c.says);
    EXPECT_EQ(slurp(dir / "ci.log"), "earlier line\n");
    how.args = {"plain.scn", "--transcript", "out.txt", "--dump", "out.dump", "--svg", "out.svg"};
    how.out = HostStart::Out::file;
    how.out_path = "out.stdout";
    EXPECT_EQ(run_host(how), 2);
    EXPECT_EQ(errors(), c.says);
    expect_kept();
  }
}

// An output on a descriptor above 2 that the user opened, named by any
// spelling of the descriptor or by the file it holds, is written by the
// supervisor alone, appended to and never replaced: a call's line to the
// descriptors it finds goes nowhere near it.
TEST_F(OnePath, ADescriptorAnOutputNamesIsNoneOfACallsInTheRunner) {
  put_scenario("scribble.scn", "call qzhost_rogue_scribble\n");
  for (const char* name :
       {"/dev/fd/5", "/proc/self/fd/5", "/dev//fd/5", "/proc/thread-self/fd/5", "/dev/fd/./5", "ci.log"}) {
    SCOPED_TRACE(name);
    write_file(dir / "ci.log", "earlier line\n");
    struct stat before {};
    ASSERT_EQ(stat((dir / "ci.log").c_str(), &before), 0);
    HostStart how;
    how.args = {"scribble.scn", "--transcript", name};
    how.appending = {{5, "ci.log"}};
    EXPECT_EQ(run_host(how), 0) << errors();
    EXPECT_EQ(errors(), "");
    const std::string log = slurp(dir / "ci.log");
    EXPECT_TRUE(log.starts_with("earlier line\ncall 1 qzhost_toy_service (line 3)\n")) << log;
    EXPECT_TRUE(log.ends_with("  passed\n")) << log;
    EXPECT_EQ(log.find("a line of the library"), std::string::npos) << log;
    // Appended to, not replaced.
    struct stat after {};
    ASSERT_EQ(stat((dir / "ci.log").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
  }
}

// A descriptor named as an output that is open for reading only could
// take no byte of it: the run is refused before anything of a library
// runs (its line to standard error would come), 2, the file as it was.
TEST_F(OnePath, AnOutputDescriptorOpenForReadingOnlyIsRefused) {
  put_scenario("say.scn", "call qzhost_rogue_say 2\n");
  const struct {
    const char* redirect;
    const char* name;
    int fd;
  } cases[] = {{"5< ci.log", "/dev/fd/5", 5}, {"0< ci.log", "/dev/stdin", 0}, {"1< ci.log", "-", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.redirect);
    seed_outputs();
    write_file(dir / "ci.log", "earlier line\n");
    EXPECT_EQ(shell(std::string("QZHOST say.scn --transcript ") + c.name + " --dump out.dump " + c.redirect), 2);
    EXPECT_EQ(errors(), std::string("qzhost: ") + (c.fd == 1 ? "- (standard output)" : c.name) +
                            " names descriptor " + std::to_string(c.fd) +
                            ", which is not open for writing; it is not written\n");
    EXPECT_EQ(slurp(dir / "ci.log"), "earlier line\n");
    expect_kept();
  }
}

// Descriptor 0 named as an output (open for reading and writing) is the
// supervisor's alone: in the runner it is /dev/null, so a call's line to
// it never reaches the file, which takes the transcript alone.
TEST_F(OnePath, DescriptorZeroNamedAsAnOutputIsNoneOfACallsInTheRunner) {
  put_scenario("say.scn", "call qzhost_rogue_say 0\n");
  write_file(dir / "ci.log", "");
  EXPECT_EQ(shell("QZHOST say.scn --transcript /dev/stdin 0<> ci.log"), 0) << errors();
  EXPECT_EQ(errors(), "");
  const std::string log = slurp(dir / "ci.log");
  EXPECT_TRUE(log.starts_with("call 1 qzhost_toy_service (line 3)\n")) << log;
  EXPECT_TRUE(log.ends_with("  passed\n")) << log;
  EXPECT_EQ(log.find("a line of the library"), std::string::npos) << log;
}

// "-" is standard output as /dev/stdout is: refused where that is the file
// of an input of the scenario, or where standard output was closed when
// qzhost started; no input is written.
TEST_F(OnePath, StandardOutputIsCheckedAsDevStdoutIs) {
  put_file("plain.scn", "call C_utdim_cvdimtyp 0\n");
  put_file("model.scn", "model toy.model\ncall C_utdim_cvdimtyp 0\n");
  const std::string input_says = " is an input of the scenario; it is not written\n";
  const std::string closed_says = "qzhost: - (standard output) names descriptor 1, which is not open; it is not written\n";
  const struct {
    const char* what;
    std::vector<std::string> args;
    HostStart::Out out;
    const char* out_path;
    std::string says;
  } cases[] = {
      {"the default transcript appended to the scenario", {"plain.scn"}, HostStart::Out::append, "plain.scn",
       "qzhost: - (standard output)" + input_says},
      {"the dump appended to the model", {"model.scn", "--dump", "-"}, HostStart::Out::append, "toy.model",
       "qzhost: - (standard output)" + input_says},
      {"/dev/stdout appended to the scenario", {"plain.scn", "--transcript", "/dev/stdout"}, HostStart::Out::append,
       "plain.scn", "qzhost: /dev/stdout" + input_says},
      {"the default transcript, standard output closed", {"plain.scn"}, HostStart::Out::closed, "", closed_says},
      {"- named, standard output closed", {"plain.scn", "--transcript", "-", "--dump", "out.dump"},
       HostStart::Out::closed, "", closed_says},
  };
  const std::string scenario = slurp(dir / "plain.scn"), model = slurp(dir / "toy.model"),
                    model_scenario = slurp(dir / "model.scn");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case from the inputs as they were.
    write_file(dir / "plain.scn", scenario);
    write_file(dir / "model.scn", model_scenario);
    write_file(dir / "toy.model", model);
    seed_outputs();
    HostStart how;
    how.args = c.args;
    how.out = c.out;
    how.out_path = c.out_path;
    EXPECT_EQ(run_host(how), 2) << errors();
    EXPECT_EQ(errors(), c.says);
    EXPECT_EQ(slurp(dir / "plain.scn"), scenario);
    EXPECT_EQ(slurp(dir / "model.scn"), model_scenario);
    EXPECT_EQ(slurp(dir / "toy.model"), model);
    expect_kept();
  }
}

// A call makes every descriptor it finds non-blocking (from 3: the report
// channel; from 0: standard output too, which the runner shares with the
// supervisor) while the supervisor waits on a slow reader of standard
// output, so that the channel fills: no record is lost, and the passed
// run's dump is whole.
TEST_F(OnePath, ACallThatMakesTheDescriptorsNonBlockingCutsNoOutput) {
  const std::string model = qz::test::big_model();
  const std::string head = std::string("load ") + QZHOST_ROGUE + "\nload @TOY@\n" + model + "call qzhost_toy_service 4 &0\n";
  put_file("plain.scn", head);
  // The dump as a run without the careless call writes it.
  HostStart reference;
  reference.args = {"plain.scn", "--transcript", "out.txt", "--dump", "reference.dump"};
  ASSERT_EQ(run_host(reference), 0) << errors();
  const std::string expected = slurp(dir / "reference.dump");
  ASSERT_GT(expected.size(), 200000U);
  for (const int from : {3, 0}) {
    SCOPED_TRACE(from);
    put_file("nonblock.scn", head + "call qzhost_rogue_nonblock " + std::to_string(from) + "\n");
    std::array<int, 2> ends{};
    ASSERT_EQ(pipe2(ends.data(), O_CLOEXEC), 0);
    HostStart how;
    how.args = {"nonblock.scn", "--transcript", "out.txt", "--dump", "-"};
    how.out = HostStart::Out::descriptor;
    how.out_fd = ends[1];
    const pid_t pid = qz::test::start_host(dir, how);
    close(ends[1]);
    ASSERT_GT(pid, 0);
    // A slow reader: nothing is read for a second, then all of it.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::string dump;
    std::array<char, 1 << 16> buf{};
    for (ssize_t n; (n = read(ends[0], buf.data(), buf.size())) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      dump.append(buf.data(), static_cast<std::size_t>(n));
    }
    close(ends[0]);
    const int status = wait_for(pid, 60);
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << errors();
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(dump.size(), expected.size());
    EXPECT_TRUE(dump == expected) << "the dump differs from the run's without the call";
    EXPECT_TRUE(slurp(dir / "out.txt").ends_with("  passed\n"));
  }
}

}  // namespace
