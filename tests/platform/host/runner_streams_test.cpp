// qzhost's runner and the user's streams: a library's lines on standard
// output and error go to the user's standard error or output, never into
// an output (nor into an appended log of a run a signal ended); an end
// signal ends the run soon even where standard error shares a stalled
// pipe, or where a call ignores the signal (the runner is ended with
// SIGKILL after the grace); an output that fails while it is written (a
// device without room, the host's own file size limit) ends the run with
// 2 and the others are put, each failure named with its reason.
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

class RunnerStreams : public qz::test::RogueRun {
 protected:
  // A scenario whose dump and picture are some hundreds of kilobytes
  // (more than a pipe holds), its transcript some tens.
  void put_big_scenario(const std::string& name) {
    put_file(name, qz::test::big_model() + "call C_utdim_cvdimtyp 0\n");
  }
};

constexpr const char* kOut = "a line of the library on 1\n";
constexpr const char* kErr = "a line of the library on 2\n";

// A call writes a line to standard output and one to standard error:
// neither enters an output. Where standard output is no output the line
// goes there; where it is (the default transcript "-", on a file or a
// pipe) it goes to standard error; where an output is written to standard
// error itself it goes nowhere.
TEST_F(RunnerStreams, ALibrarysLinesNeverEnterAnOutput) {
  put_scenario("say.scn", "call qzhost_rogue_say 1\ncall qzhost_rogue_say 2\n");
  const struct {
    const char* what;
    const char* command;
    const char* transcript;  // the file that holds the transcript
    std::string out;         // what else standard output holds (out.stdout)
    std::string err;         // what standard error holds (out.err)
  } cases[] = {
      {"a transcript file", "QZHOST say.scn --transcript out.txt > out.stdout", "out.txt", kOut, kErr},
      {"- on a file", "QZHOST say.scn > out.stdout", "out.stdout", "", std::string(kOut) + kErr},
      {"- on a pipe", "QZHOST say.scn | cat > out.stdout", "out.stdout", "", std::string(kOut) + kErr},
      {"/dev/stdout appended to a log", "QZHOST say.scn --transcript /dev/stdout >> out.stdout", "out.stdout", "",
       std::string(kOut) + kErr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir / "out.txt");
    fs::remove(dir / "out.stdout");
    ASSERT_EQ(shell(c.command), 0) << errors();
    EXPECT_EQ(errors(), c.err);
    const std::string transcript = slurp(dir / c.transcript);
    EXPECT_TRUE(transcript.starts_with("call 1 qzhost_toy_service (line 3)\n")) << transcript;
    EXPECT_TRUE(transcript.ends_with("  passed\n")) << transcript;
    EXPECT_EQ(transcript.find("a line of the library"), std::string::npos) << transcript;
    if (std::string(c.transcript) != "out.stdout") {
      EXPECT_EQ(slurp(dir / "out.stdout"), c.out);
    }
  }
  // An output on standard error as well: the standard output line goes
  // nowhere.
  fs::remove(dir / "out.stdout");
  ASSERT_EQ(shell("QZHOST say.scn --transcript - --dump /dev/stderr > out.stdout"), 0);
  EXPECT_EQ(slurp(dir / "out.stdout").find(kOut), std::string::npos) << slurp(dir / "out.stdout");
  EXPECT_EQ(errors().find(kOut), std::string::npos) << errors();
  EXPECT_NE(errors().find(kErr), std::string::npos) << errors();
  EXPECT_NE(errors().find("model 1"), std::string::npos) << errors();
}

// A call's line to standard output, then SIGTERM, with the transcript on
// standard output appended to a log: the log keeps what it held (no byte
// of the library's, no part of the transcript), the line is on standard
// error, and the run ends by the signal.
TEST_F(RunnerStreams, AnEndedRunLeavesAnAppendedLogAsItWas) {
  put_scenario("say.scn", "call qzhost_rogue_say 1\ncall qzhost_toy_sleep 20000\n");
  write_file(dir / "ci.log", "earlier line\n");
  qz::test::HostStart how;
  how.args = {"say.scn"};
  how.out = qz::test::HostStart::Out::append;
  how.out_path = "ci.log";
  const pid_t pid = qz::test::start_host(dir, how);
  ASSERT_GT(pid, 0);
  for (int k = 0; k < 500 && errors().find(kOut) == std::string::npos; ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  const int status = wait_for(pid, 10);
  ASSERT_NE(status, -1) << "qzhost did not end: " << errors();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status << errors();
  EXPECT_EQ(slurp(dir / "ci.log"), "earlier line\n");
  EXPECT_EQ(errors(), std::string(kOut) + "qzhost: ended by signal 15 (Terminated); no output file is replaced\n");
}

// SIGTERM while standard output and error share one pipe whose reader
// reads nothing (`qzhost s.scn 2>&1 | (sleep 600)`), the pipe full: qzhost
// ends by the signal at once, every file output as it was.
TEST_F(RunnerStreams, AnEndSignalEndsARunWhoseStandardErrorStalls) {
  put_big_scenario("big.scn");
  seed_outputs();
  int ends[2] = {-1, -1};
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  qz::test::HostStart how;
  how.args = {"big.scn", "--transcript", "out.txt", "--svg", "out.svg", "--dump", "-"};
  how.out = qz::test::HostStart::Out::descriptor;
  how.out_fd = ends[1];
  how.err_to_out = true;
  const pid_t pid = qz::test::start_host(dir, how);
  close(ends[1]);
  ASSERT_GT(pid, 0);
  int held = 0;
  for (int k = 0; k < 1000 && held < 60000; ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (ioctl(ends[0], FIONREAD, &held) != 0) held = 0;
  }
  EXPECT_GE(held, 60000);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  const int status = wait_for(pid, 10);
  close(ends[0]);
  ASSERT_NE(status, -1) << "qzhost did not end";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  expect_kept("out.dump");
}

// A call that ignores the end signal, or takes it with a handler of its
// own, and goes on for 20 seconds: the run ends by the signal within the
// grace (3 seconds) and a little (the bound leaves room for a loaded
// machine, well short of the call's 20 seconds), said, every output as it
// was.
TEST_F(RunnerStreams, AnEndSignalEndsTheRunWithinTheGrace) {
  for (const int how : {1, 2}) {
    SCOPED_TRACE(how == 1 ? "ignored" : "handled");
    put_scenario("hold.scn", "call qzhost_rogue_take_ends " + std::to_string(how) + " 20000\n");
    seed_outputs();
    const pid_t pid = start({"hold.scn", "--transcript", "out.txt", "--dump", "out.dump", "--svg", "out.svg"});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(wait_for_marker("call.marker")) << errors();
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const int status = wait_for(pid, 15);
    ASSERT_NE(status, -1) << "qzhost did not end: " << errors();
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(12));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status << errors();
    EXPECT_EQ(errors(),
              "qzhost: the run was still going 3 seconds after signal 15 (Terminated) was passed on; it was ended "
              "with SIGKILL\nqzhost: ended by signal 15 (Terminated); no output file is replaced\n");
    expect_kept();
  }
}

// An output that fails while it is written: the run ends with 2, each
// failure is said with its reason, the outputs that could be written are
// put and named, and the others keep their earlier files. A file size
// limit (`ulimit -f`) met by the host's own write is such a failure, not
// an end by SIGXFSZ.
TEST_F(RunnerStreams, AnOutputThatFailsIsNamedAndTheOthersArePut) {
  put_big_scenario("big.scn");
  // The dump is some hundreds of kilobytes more than the transcript and
  // the picture; the limit (in blocks of 512 bytes) lies between them, and
  // above what a coverage build's counters of the host take.
  const struct {
    const char* what;
    const char* command;
    std::string says;
  } cases[] = {
      {"a device without room", "QZHOST big.scn --transcript out.txt --svg out.svg --dump /dev/full",
       "qzhost: writing /dev/full failed: No space left on device\n"
       "qzhost: replaced: --transcript out.txt --svg out.svg; not replaced: --dump /dev/full\n"},
      {"a file size limit", "ulimit -f 1400; QZHOST big.scn --transcript out.txt --svg out.svg --dump out.dump",
       "qzhost: writing out.dump failed: File too large\n"
       "qzhost: replaced: --transcript out.txt --svg out.svg; not replaced: --dump out.dump\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    seed_outputs();
    EXPECT_EQ(shell(c.command), 2) << errors();
    EXPECT_EQ(errors(), c.says);
    EXPECT_TRUE(slurp(dir / "out.txt").ends_with("  passed\n")) << slurp(dir / "out.txt");
    EXPECT_NE(slurp(dir / "out.svg").find("<svg"), std::string::npos);
    EXPECT_EQ(slurp(dir / "out.dump"), "earlier");
    EXPECT_TRUE(work_files().empty());
  }
  // Two outputs on a standard output without room: both are named with
  // the one that failed, the picture is put.
  seed_outputs();
  EXPECT_EQ(shell("QZHOST big.scn --transcript - --dump - --svg out.svg > /dev/full"), 2) << errors();
  EXPECT_EQ(errors(),
            "qzhost: writing standard output failed: No space left on device\n"
            "qzhost: replaced: --svg out.svg; not replaced: --transcript - --dump -\n");
  EXPECT_NE(slurp(dir / "out.svg").find("<svg"), std::string::npos);

  // Standard output appended to a log that a file size limit cuts
  // part-way: what went in stays and is said as it is, not as an output
  // left as it was. The log lacks 10 bytes of the limit (1400 blocks of
  // 512 bytes), so that only the transcript's first 10 bytes go in.
  seed_outputs();
  const std::string earlier(1400 * 512 - 10, 'e');
  write_file(dir / "ci.log", earlier);
  put_file("plain.scn", "call C_utdim_cvdimtyp 0\n");
  EXPECT_EQ(shell("ulimit -f 1400; QZHOST plain.scn --transcript - --dump out.dump --svg out.svg >> ci.log"), 2) << errors();
  EXPECT_EQ(errors(),
            "qzhost: writing standard output failed: File too large; part of it was appended\n"
            "qzhost: replaced: --dump out.dump --svg out.svg; cut short: --transcript -\n");
  const std::string log = slurp(dir / "ci.log");
  EXPECT_EQ(log.size(), earlier.size() + 10);
  EXPECT_TRUE(log.starts_with(earlier));
  EXPECT_EQ(log.substr(std::min(log.size(), earlier.size())), "call 1 C_u");
  EXPECT_TRUE(slurp(dir / "out.dump").starts_with("model 1"));
}

}  // namespace
