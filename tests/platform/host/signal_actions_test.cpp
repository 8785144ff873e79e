// qzhost against a library's own actions of the end signals and against a
// reader of an output that stalls: a call that leaves SIGTERM, SIGINT and
// SIGHUP ignored or handled by a handler of its own (as libraries that
// clean up do), before a later call or while it still runs, and an end
// signal while the supervisor's write to a pipe or FIFO waits for a
// reader that reads nothing. Each run the user ends with a signal ends by
// that signal, soon, with every earlier output as it was.
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "rogue_run.h"
#include "spawned_host.h"

namespace {

namespace fs = std::filesystem;
using qz::test::slurp;
using qz::test::write_file;

class SignalActions : public qz::test::RogueRun {
 protected:
  static std::string ended_by(int signal) {
    return "qzhost: ended by signal " + std::to_string(signal) + " (" + strsignal(signal) +
           "); no output file is replaced\n";
  }
};

// A call leaves an end signal ignored or handled by a handler of its own
// and returns; the user's signal comes during a later call: the run ends
// by it at once, every output as it was.
TEST_F(SignalActions, AnActionACallLeftBehindDoesNotKeepTheRunGoing) {
  for (const int how : {1, 2}) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
      SCOPED_TRACE(std::string(how == 1 ? "ignored, " : "handled, ") + strsignal(signal));
      put_scenario("left.scn", "call qzhost_rogue_take_ends " + std::to_string(how) + " 0\ncall qzhost_toy_sleep 20000\n");
      seed_outputs();
      const pid_t pid = start({"left.scn", "--transcript", "out.txt", "--dump", "out.dump", "--svg", "out.svg"});
      ASSERT_GT(pid, 0);
      ASSERT_TRUE(wait_for_marker("call.marker")) << errors();
      // The sleep of the next call has begun.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ASSERT_EQ(kill(pid, signal), 0);
      const int status = wait_for(pid, 10);
      ASSERT_NE(status, -1) << "qzhost did not end: " << errors();
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status << errors();
      EXPECT_EQ(errors(), ended_by(signal));
      expect_kept();
    }
  }
}

// A call takes the user's signal with an action of its own while it runs
// and returns as if nothing came: the run ends by that signal as the call
// returns, whatever would have followed (here a passed run), and says it
// once.
TEST_F(SignalActions, ASignalACallTookEndsTheRunAsTheCallReturns) {
  const struct {
    int how;
    int signal;
  } cases[] = {{1, SIGTERM}, {2, SIGTERM}, {2, SIGINT}, {1, SIGHUP}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.how == 1 ? "ignored, " : "handled, ") + strsignal(c.signal));
    put_scenario("took.scn", "call qzhost_rogue_take_ends " + std::to_string(c.how) + " 1500\n");
    seed_outputs();
    const pid_t pid = start({"took.scn", "--transcript", "out.txt", "--dump", "out.dump", "--svg", "out.svg"});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(wait_for_marker("call.marker")) << errors();
    ASSERT_EQ(kill(pid, c.signal), 0);
    const int status = wait_for(pid, 15);
    ASSERT_NE(status, -1) << "qzhost did not end: " << errors();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status << errors();
    EXPECT_EQ(errors(), ended_by(c.signal));
    expect_kept();
  }
}

// An end signal while the supervisor writes to a stream whose reader reads
// nothing (standard output on a pipe, a FIFO named as the output): it ends
// by that signal at once instead of waiting on the write, every other
// output as it was.
TEST_F(SignalActions, AnEndSignalEndsAHostWhoseReaderStalls) {
  // A dump of some hundreds of kilobytes, more than a pipe and the
  // channel hold.
  put_file("big.scn", qz::test::big_model() + "call C_utdim_cvdimtyp 0\n");
  for (const bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "standard output on a pipe");
    seed_outputs();
    int ends[2] = {-1, -1};  // the stalled stream: the end the test holds and never reads, the other
    qz::test::HostStart how;
    how.args = {"big.scn", "--transcript", "out.txt", "--svg", "out.svg", "--dump"};
    if (fifo) {
      fs::remove(dir / "dump.fifo");
      ASSERT_EQ(mkfifo((dir / "dump.fifo").c_str(), 0644), 0);
      ends[0] = open((dir / "dump.fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      ASSERT_GE(ends[0], 0);
      how.args.push_back("dump.fifo");
    } else {
      ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
      how.args.push_back("-");
      how.out = qz::test::HostStart::Out::descriptor;
      how.out_fd = ends[1];
    }
    const pid_t pid = qz::test::start_host(dir, how);
    if (ends[1] >= 0) close(ends[1]);
    ASSERT_GT(pid, 0);
    // The stream is full: the supervisor waits on its write.
    int held = 0;
    for (int k = 0; k < 1000 && held < 60000; ++k) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (ioctl(ends[0], FIONREAD, &held) != 0) held = 0;
    }
    EXPECT_GE(held, 60000) << errors();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const int status = wait_for(pid, 10);
    close(ends[0]);
    ASSERT_NE(status, -1) << "qzhost did not end: " << errors();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status << errors();
    EXPECT_NE(errors().find(ended_by(SIGTERM)), std::string::npos) << errors();
    expect_kept("out.dump");
  }
}

}  // namespace
