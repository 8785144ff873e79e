// qzhost against careless libraries, which the supervised run must
// survive with the truth (the test's own library qzhost_rogue): a call
// (or a load-time constructor) that closes every descriptor above 2 and
// opens a file of its own, writes a line to descriptors 3 to 63, writes a
// line, eight bytes or a flood to the host's report channel, forks a
// helper whose exec fails and which calls exit(127), one that crashes, one
// that calls exit(0) after qzhost ended, calls daemon(), forks and goes on
// in both processes, clears its death signal before qzhost is killed, or
// leaves every signal blocked; outputs that are the host's own standard
// output (appended to, or on a removed file) or a descriptor the user did
// not open; a signal after the verdict and one to a stopped runner. Each
// ends with its status and no false message; no earlier output is lost,
// and 0 comes only for a passed run whose reports are whole.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "rogue_run.h"
#include "spawned_host.h"

namespace {

namespace fs = std::filesystem;
using qz::test::slurp;
using qz::test::write_file;

class SupervisedRun : public qz::test::RogueRun {
 protected:
  // Every scratch output holds what a passed run writes.
  void expect_written() {
    EXPECT_TRUE(slurp(dir / "out.txt").ends_with("  passed\n")) << slurp(dir / "out.txt");
    EXPECT_TRUE(slurp(dir / "out.dump").starts_with("model 1")) << slurp(dir / "out.dump").substr(0, 200);
    EXPECT_NE(slurp(dir / "out.svg").find("<svg"), std::string::npos);
    EXPECT_TRUE(work_files().empty());
  }
  static std::string outputs() { return "--transcript out.txt --dump out.dump --svg out.svg"; }
  // Whether the process `pid` still runs (a zombie does not).
  static bool alive(pid_t pid) {
    const std::string stat = slurp("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
  }
};

// Careless calls: each ends with its status, says what happened and
// nothing false, and keeps every earlier output unless the run passed
// with its reports whole.
TEST_F(SupervisedRun, CarelessCallsLoseNoOutputAndSayNothingFalse) {
  const std::string passed;  // a passed run says nothing
  const struct {
    const char* what;
    std::string calls;
    const char* env;   // the environment the run is started with
    int status;
    std::string says;  // in standard error; for a passed run all of it
    bool written;
  } cases[] = {
      {"a call closes every descriptor and opens a file", "call qzhost_rogue_close_and_open\n", "", 1,
       "qzhost: a called function closed the host's report channel", false},
      {"a load-time constructor does so", "", "QZROGUE_AT_LOAD=1", 1,
       "qzhost: a called function closed the host's report channel", false},
      {"a line to descriptors 3 to 63", "call qzhost_rogue_scribble\n", "", 0, passed, true},
      {"a line to the report channel", "call qzhost_rogue_write_pipes 1\n", "", 1,
       "qzhost: the run's reports were damaged", false},
      {"a flood to the report channel", "call qzhost_rogue_write_pipes 3\n", "", 1,
       "qzhost: the run's reports were damaged", false},
      {"eight bytes of a verdict 0, then a failed call",
       "call qzhost_rogue_write_pipes 2\ncall qzhost_toy_fill &0 3 expect 4\n", "", 1,
       "qzhost: the run's reports were damaged", false},
      {"a helper whose exec fails calls exit(127)", "call qzhost_rogue_helper 1\n", "", 0, passed, true},
      {"a helper crashes", "call qzhost_rogue_helper 2\n", "", 0, passed, true},
      {"a helper calls exit(0) after the host ended", "call qzhost_rogue_helper 3\n", "", 0, passed, true},
      {"daemon() in a call", "call qzhost_rogue_daemon\n", "", 1,
       "qzhost: the run ended without a verdict (status 0); no output file is replaced\n", false},
      {"a fork where both processes go on", "call qzhost_rogue_fork\n", "", 0, passed, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put_scenario("careless.scn", c.calls);
    seed_outputs();
    fs::remove(dir / "rogue.txt");
    const int status = shell(std::string("env ") + c.env + " timeout 60 QZHOST careless.scn " + outputs());
    // What a process the call left behind may still do comes now.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_EQ(status, c.status) << errors();
    if (c.status == 0) {
      EXPECT_EQ(errors(), c.says);
    } else {
      EXPECT_NE(errors().find(c.says), std::string::npos) << errors();
    }
    if (c.written) {
      expect_written();
      const std::string transcript = slurp(dir / "out.txt");
      EXPECT_TRUE(transcript.starts_with("call 1 qzhost_toy_service (line 3)\n")) << transcript;
      EXPECT_EQ(transcript.find("call 2 "), transcript.rfind("call 2 ")) << "one transcript only: " << transcript;
    } else {
      expect_kept();
    }
    // A file the library opened holds its own line and nothing of the host's.
    if (fs::exists(dir / "rogue.txt")) {
      EXPECT_EQ(slurp(dir / "rogue.txt"), "the library's own file\n");
    }
  }
}

// An output that is the host's own standard output is written to it in
// place, appended where the shell appends, never renamed over; one with a
// descriptor the user opened alike; a path naming a descriptor the user
// did not open is refused with 2.
TEST_F(SupervisedRun, AnOutputThatIsADescriptorOfTheHostIsWrittenInPlace) {
  put_file("plain.scn", "call C_utdim_cvdimtyp 0\n");
  put_scenario("ends.scn", "call qzhost_toy_bare_exit 0\n");
  const struct {
    const char* what;
    const char* command;
    int status;
    bool appended;  // ci.log gets the transcript after its earlier line; else it stays as it was
  } cases[] = {
      {"/dev/stdout appended to", "timeout 60 QZHOST plain.scn --transcript /dev/stdout >> ci.log", 0, true},
      {"the file standard output appends to, by its name", "timeout 60 QZHOST plain.scn --transcript ci.log >> ci.log",
       0, true},
      {"/proc/self/fd/1 appended to", "timeout 60 QZHOST plain.scn --transcript /proc/self/fd/1 >> ci.log", 0, true},
      {"a descriptor the user opened to append", "timeout 60 QZHOST plain.scn --transcript /dev/fd/5 5>> ci.log", 0,
       true},
      {"a run without a verdict appends nothing", "timeout 60 QZHOST ends.scn --transcript /dev/stdout >> ci.log", 1,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(dir / "ci.log", "earlier line\n");
    struct stat before {};
    ASSERT_EQ(stat((dir / "ci.log").c_str(), &before), 0);
    EXPECT_EQ(shell(c.command), c.status) << errors();
    const std::string log = slurp(dir / "ci.log");
    if (c.appended) {
      EXPECT_TRUE(log.starts_with("earlier line\ncall 1 C_utdim_cvdimtyp (line 1)\n")) << log;
      EXPECT_TRUE(log.ends_with("  passed\n")) << log;
    } else {
      EXPECT_EQ(log, "earlier line\n");
    }
    struct stat after {};
    ASSERT_EQ(stat((dir / "ci.log").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the log is the same file";
    EXPECT_TRUE(work_files().empty());
  }

  // Standard output on a removed file: written there, no file made.
  EXPECT_EQ(shell("exec > gone.log; rm gone.log; timeout 60 QZHOST plain.scn --transcript /dev/stdout"), 0)
      << errors();
  for (const auto& f : fs::directory_iterator(dir)) {
    EXPECT_EQ(f.path().filename().string().find("gone.log"), std::string::npos) << f.path();
  }

  // A descriptor nobody opened (the host's own would take it) is refused.
  seed_outputs();
  const std::string closed = std::to_string(qz::test::closed_descriptor());
  EXPECT_EQ(shell("timeout 60 QZHOST plain.scn --transcript out.txt --dump /dev/fd/" + closed + " --svg out.svg"), 2);
  EXPECT_EQ(errors(), "qzhost: /dev/fd/" + closed + " names descriptor " + closed +
                          ", which is not open; it is not written\n");
  expect_kept();
}

// A signal after the verdict (while a library's destructor runs) leaves
// the verdict and the outputs: said, exit 0.
TEST_F(SupervisedRun, AVerdictStandsOverALaterSignal) {
  put_scenario("slow_end.scn", "call qzhost_rogue_slow_end 5000\n");
  seed_outputs();
  const pid_t pid = start({"slow_end.scn", "--transcript", "out.txt", "--dump", "out.dump", "--svg", "out.svg"});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(wait_for_marker("ending.marker")) << errors();
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  const int status = wait_for(pid, 20);
  ASSERT_NE(status, -1) << "qzhost did not end";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << errors();
  EXPECT_EQ(errors(), "qzhost: ended by signal 15 (Terminated) after the run was over; its outputs are written, and "
                      "the run's status 0 stands\n");
  expect_written();
}

// A signal after the verdict while the transcript waits on standard output
// whose reader stalls (a pipe the test filled and never reads): the write
// gives way to the signal and names it, the other outputs are put, and
// qzhost ends with 2, said in the table's words and by no one else.
TEST_F(SupervisedRun, ALaterSignalWithAStalledReaderEndsWithTwoAndSaysSo) {
  put_scenario("slow_end.scn", "call qzhost_rogue_slow_end 5000\n");
  seed_outputs();
  int ends[2] = {-1, -1};
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  // Full before qzhost starts, its mode a blocking pipe's again.
  ASSERT_EQ(fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
  const std::string block(4096, 'x');
  while (write(ends[1], block.data(), block.size()) > 0) {
  }
  ASSERT_EQ(fcntl(ends[1], F_SETFL, 0), 0);
  qz::test::HostStart how;
  how.args = {"slow_end.scn", "--transcript", "-", "--dump", "out.dump", "--svg", "out.svg"};
  how.out = qz::test::HostStart::Out::descriptor;
  how.out_fd = ends[1];
  const pid_t pid = qz::test::start_host(dir, how);
  close(ends[1]);
  ASSERT_GT(pid, 0);
  const bool marked = wait_for_marker("ending.marker");
  if (marked) {
    EXPECT_EQ(kill(pid, SIGTERM), 0);
  } else {
    ADD_FAILURE() << "the run did not reach its end: " << errors();
    kill(pid, SIGKILL);
  }
  const int status = wait_for(pid, 20);
  close(ends[0]);
  ASSERT_NE(status, -1) << "qzhost did not end";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status << errors();
  EXPECT_EQ(errors(),
            "qzhost: writing standard output failed: its reader stalled, and the write gave way to signal 15 "
            "(Terminated)\n"
            "qzhost: replaced: --dump out.dump --svg out.svg; not replaced: --transcript -\n"
            "qzhost: ended by signal 15 (Terminated) after the run was over; not every output could be put (said "
            "above), and qzhost ends with 2 instead of the run's status 0\n");
  EXPECT_TRUE(slurp(dir / "out.dump").starts_with("model 1"));
  EXPECT_NE(slurp(dir / "out.svg").find("<svg"), std::string::npos);
  EXPECT_TRUE(work_files().empty());
}

// A signal to a running qzhost ends it by that signal with every earlier
// output, whether a call left every signal of the runner blocked, the
// runner is stopped, or (SIGKILL) a call cleared the runner's death signal,
// which must then end without writing anything.
TEST_F(SupervisedRun, ASignalToTheHostEndsTheRunWhateverTheRunnerDid) {
  const struct {
    const char* what;
    std::string calls;
    int signal;
    bool stop;  // the runner is stopped first
  } cases[] = {
      {"a call left every signal blocked", "call qzhost_rogue_block_all\ncall qzhost_toy_sleep 20000\n", SIGTERM, false},
      {"the runner is stopped", "call qzhost_toy_sleep 20000\n", SIGTERM, true},
      {"a call cleared the death signal", "call qzhost_rogue_orphan 1500\ncall qzhost_toy_sleep 100\n", SIGKILL, false},
  };
  // One case; an assertion that fails ends it alone.
  const auto run_case = [&](const auto& c) {
    put_scenario("long.scn", c.calls);
    seed_outputs();
    const pid_t pid = start({"long.scn", "--transcript", "out.txt", "--dump", "out.dump", "--svg", "out.svg"});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(wait_for_outputs_open(pid, 3));
    // The careless call has been made (it marks it), or the sleep has begun.
    if (c.calls.starts_with("call qzhost_rogue_")) {
      ASSERT_TRUE(wait_for_marker("call.marker"));
    }
    const std::vector<pid_t> runners = wait_for_runner(pid, QZHOST_TOY);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (runners.size() != 1) {
      ADD_FAILURE() << "the run is no supervisor with one runner: " << runners.size() << errors();
      kill(pid, SIGKILL);
      wait_for(pid, 10);
      return;
    }
    if (c.stop) {
      ASSERT_EQ(kill(runners[0], SIGSTOP), 0);
    }
    ASSERT_EQ(kill(pid, c.signal), 0);
    const int status = wait_for(pid, 10);
    if (status == -1) {
      ADD_FAILURE() << "qzhost did not end";
      for (const pid_t r : runners) kill(r, SIGKILL);
      return;
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status << errors();
    // A runner left behind ends by itself within its call's time.
    for (int k = 0; k < 150 && alive(runners[0]); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(alive(runners[0]));
    expect_kept();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    run_case(c);
  }
}

}  // namespace
