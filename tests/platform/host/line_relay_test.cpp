// The supervisor's line relay (platform/host/line_relay.h), as tables: what
// a runner writes to its pipe (whole lines, a line in pieces, a part line
// at the pipe's end or left when the runner ended, a line over 64 KiB)
// and what the user's stream gets; a relayed line against an output
// written to the same file (it lands only between the output's lines,
// and waits while the output is inside a line over 64 KiB); and the
// user's stream on a pipe a library made non-blocking, read slowly.
// Then qzhost end to end with the careless library: a part line as the
// run's last output, `2>&1 | cat` with the transcript on standard output,
// and standard error made non-blocking behind a reader that stalls.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/line_relay.h"
#include "rogue_run.h"
#include "spawned_host.h"

namespace {

using qz::host::FdBuf;
using qz::host::LineRelay;
using qz::host::SharedLines;
using qz::test::slurp;

constexpr std::size_t k64 = std::size_t{1} << 16;

// The whole content of the file of descriptor `fd`.
std::string content(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return "";
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  const ssize_t n = pread(fd, bytes.data(), bytes.size(), 0);
  bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return bytes;
}

void put(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    ASSERT_GT(n, 0) << std::strerror(errno);
    done += static_cast<std::size_t>(n);
  }
}

// A runner's pipe (the test writes, the relay reads it without waiting)
// and the user's stream on a file in memory, which the relay writes
// through a copy of its descriptor as the supervisor does; an output can
// write the same file through another copy.
class RelayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe2(runner_, O_CLOEXEC), 0);
    // Room for the longest line of the tables at once.
    fcntl(runner_[1], F_SETPIPE_SZ, 1 << 20);
    fcntl(runner_[0], F_SETFL, O_NONBLOCK);
    file_ = memfd_create("user-stream", MFD_CLOEXEC);
    ASSERT_GE(file_, 0);
    user_buf_ = std::make_unique<FdBuf>(dup(file_));
    user_ = std::make_unique<std::ostream>(user_buf_.get());
    output_buf_ = std::make_unique<FdBuf>(dup(file_));
    output_ = std::make_unique<std::ostream>(output_buf_.get());
  }
  void TearDown() override {
    for (int fd : {runner_[0], runner_[1], file_}) {
      if (fd >= 0) close(fd);
    }
  }
  // The runner writes `bytes`; the relay reads all the pipe holds.
  void runner_writes(LineRelay& relay, const std::string& bytes) {
    put(runner_[1], bytes);
    while (relay.read_some(k64) > 0) {
    }
  }
  // The runner ends: its end of the pipe closes and the relay reads to the
  // pipe's end.
  void runner_ends(LineRelay& relay) {
    close(runner_[1]);
    runner_[1] = -1;
    for (int k = 0; k < 100 && relay.read_some(k64) >= 0; ++k) {
    }
  }
  // What the file holds, every stream's bytes written out.
  std::string file() {
    user_->flush();
    output_->flush();
    return content(file_);
  }

  int runner_[2] = {-1, -1};
  int file_ = -1;
  std::unique_ptr<FdBuf> user_buf_, output_buf_;
  std::unique_ptr<std::ostream> user_, output_;
};

using LineRelayTable = RelayFixture;

// What the runner writes, read in the pieces it writes them, and what the
// user's stream holds after each.
TEST_F(LineRelayTable, PassesOnWholeLinesAndEndsEveryLineItPasses) {
  const std::string longest(k64, 'x');
  const struct {
    const char* what;
    std::vector<std::string> writes;  // each read by the relay before the next
    std::vector<std::string> after;   // what the stream holds after each
    bool drained;                     // the runner ended with the pipe held open elsewhere (a helper holds it)
    std::string at_end;               // once the pipe brought its end, or was drained
  } cases[] = {
      {"whole lines", {"one\ntwo\n", "three\n"}, {"one\ntwo\n", "one\ntwo\nthree\n"}, false, "one\ntwo\nthree\n"},
      {"a line in pieces", {"a li", "ne\nand th", "e next\n"}, {"", "a line\n", "a line\nand the next\n"}, false,
       "a line\nand the next\n"},
      {"a part line at the pipe's end", {"step 1\n", "done"}, {"step 1\n", "step 1\n"}, false, "step 1\ndone\n"},
      {"a part line left when the runner ended", {"done"}, {""}, true, "done\n"},
      {"a line of 64 KiB", {longest + "\n"}, {longest + "\n"}, false, longest + "\n"},
      {"a line over 64 KiB", {longest + "yz", "\nnext\n"}, {longest + "\n", longest + "\nyz\nnext\n"}, false,
       longest + "\nyz\nnext\n"},
      {"two pieces and a part", {longest + longest + "ab"}, {longest + "\n" + longest + "\n"}, false,
       longest + "\n" + longest + "\nab\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    LineRelay relay(runner_[0], user_.get(), qz::host::descriptor_file(file_), nullptr);
    for (std::size_t k = 0; k < c.writes.size(); ++k) {
      runner_writes(relay, c.writes[k]);
      EXPECT_EQ(file(), c.after[k]) << "after write " << k;
    }
    if (c.drained) {
      relay.drain();
    } else {
      runner_ends(relay);
    }
    EXPECT_EQ(file(), c.at_end);
  }
}

// A relayed line and an output written to the same file as the run goes:
// the output's lines stay whole and the relayed line comes between two of
// them; while the output is inside a line over 64 KiB the relayed line
// waits for its end (the supervisor lets the relays go after each record),
// or for the outputs to be finished.
TEST_F(LineRelayTable, ARelayedLineLandsOnlyBetweenTheLinesOfAnOutputOnItsFile) {
  const std::string longest(k64 + 10, 'x');
  enum class By { output, library, end };
  struct Step {
    By by;
    std::string bytes;  // what the output's record or the runner's pipe brings
    std::string file;   // what the file holds then
  };
  const struct {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"the output's part line waits, the relayed line comes between lines",
       {{By::output, "call 1 toy\n  mess", "call 1 toy\n"},
        {By::library, "a line of the library\n", "call 1 toy\na line of the library\n"},
        {By::output, "age 30\n  passed\n", "call 1 toy\na line of the library\n  message 30\n  passed\n"},
        {By::end, "", "call 1 toy\na line of the library\n  message 30\n  passed\n"}}},
      {"a relayed line waits while the output is inside a line over 64 KiB",
       {{By::output, longest, longest},
        {By::library, "a line of the library\n", longest},
        {By::output, "y\nz", longest + "y\na line of the library\n"},
        {By::end, "", longest + "y\na line of the library\nz"}}},
      {"the lines that wait come once the outputs are finished",
       {{By::output, longest, longest},
        {By::library, "one\n", longest},
        {By::library, "two", longest},
        {By::end, "", longest + "one\ntwo\n"}}},
      {"an output's last part line goes as it is",
       {{By::output, "call 1", ""},
        {By::library, "a line of the library\n", "a line of the library\n"},
        {By::end, "", "a line of the library\ncall 1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    const qz::host::FileId on = qz::host::descriptor_file(file_);
    SharedLines shared;
    shared.add(output_.get(), on);
    LineRelay relay(runner_[0], user_.get(), on, &shared);
    for (std::size_t k = 0; k < c.steps.size(); ++k) {
      const Step& s = c.steps[k];
      if (s.by == By::output) {
        shared.write(output_.get(), s.bytes);
        relay.release();
      } else if (s.by == By::library) {
        runner_writes(relay, s.bytes);
      } else {
        runner_ends(relay);
        shared.pass_all();
        relay.release_all();
      }
      EXPECT_EQ(file(), s.file) << "after step " << k;
    }
  }
}

// An output on another file holds no relayed line back.
TEST_F(LineRelayTable, AnOutputOnAnotherFileHoldsNoLineBack) {
  SharedLines shared;
  const int other = memfd_create("other", MFD_CLOEXEC);
  ASSERT_GE(other, 0);
  FdBuf other_buf(dup(other));
  std::ostream other_out(&other_buf);
  shared.add(&other_out, qz::host::descriptor_file(other));
  shared.write(&other_out, std::string(k64 + 1, 'x'));
  LineRelay relay(runner_[0], user_.get(), qz::host::descriptor_file(file_), &shared);
  runner_writes(relay, "a line of the library\n");
  EXPECT_EQ(file(), "a line of the library\n");
  close(other);
}

// The user's stream on a pipe that a library made non-blocking (it shares
// the pipe's open file with the user's standard error), whose reader is
// slow: every line comes, whole and in order.
TEST_F(LineRelayTable, TheUsersStreamWaitsForRoomWhateverTheMode) {
  int user[2];
  ASSERT_EQ(pipe2(user, O_CLOEXEC), 0);
  ASSERT_EQ(fcntl(user[1], F_SETFL, O_NONBLOCK), 0);
  std::unique_ptr<FdBuf> stream = qz::host::user_stream(user[1]);
  ASSERT_NE(stream, nullptr);
  close(user[1]);
  std::ostream to(stream.get());
  std::string got;
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    char buf[4096];
    for (ssize_t n; (n = read(user[0], buf, sizeof buf)) > 0;) {
      got.append(buf, static_cast<std::size_t>(n));
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  std::string sent;
  {
    LineRelay relay(runner_[0], &to, qz::host::descriptor_file(user[0]), nullptr);
    for (int k = 0; k < 4000; ++k) {
      const std::string line = "a line of the library, number " + std::to_string(k) + "\n";
      sent += line;
      runner_writes(relay, line);
    }
    runner_ends(relay);
  }
  EXPECT_TRUE(to.good());
  stream->close();
  reader.join();
  close(user[0]);
  EXPECT_EQ(got.size(), sent.size());
  EXPECT_TRUE(got == sent) << "the lines came cut or out of order";
}

// qzhost end to end with the careless library's lines.
class RelayedLines : public qz::test::RogueRun {};

// A library's part line (a printf without its line end) as the run's last
// output, on standard output or error, comes through with a line end,
// every time.
TEST_F(RelayedLines, ALibrarysLastPartLineComesThrough) {
  const struct {
    const char* what;
    int fd;
    const char* command;
    const char* file;  // where the line goes
  } cases[] = {
      {"standard output", 1, "QZHOST part.scn --transcript out.txt > out.stdout", "out.stdout"},
      {"standard error", 2, "QZHOST part.scn --transcript out.txt > out.stdout", "out.err"},
      {"standard output with the transcript on it", 1, "QZHOST part.scn > out.stdout", "out.err"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put_scenario("part.scn", "call qzhost_rogue_say_part " + std::to_string(c.fd) + "\n");
    const std::string line = "a part line of the library on " + std::to_string(c.fd) + "\n";
    // The line was lost in most runs: a few runs tell.
    for (int k = 0; k < 3; ++k) {
      ASSERT_EQ(shell(c.command), 0) << errors();
      EXPECT_EQ(slurp(dir / c.file), line) << "run " << k;
    }
  }
}

// `qzhost s.scn 2>&1 | cat` with the transcript on standard output: the
// library's lines, on standard output or error, land between the
// transcript's lines, and the transcript, its lines taken apart from
// them, is what a run to a file writes.
TEST_F(RelayedLines, ALibrarysLineLandsBetweenTheTranscriptsLines) {
  for (const int fd : {1, 2}) {
    SCOPED_TRACE(fd == 1 ? "standard output" : "standard error");
    std::string calls;
    // Some hundred kilobytes of transcript, a library's line after each
    // part of it.
    for (int k = 0; k < 300; ++k) calls += "show LWLS2 word 0 64\ncall qzhost_rogue_say " + std::to_string(fd) + "\n";
    put_scenario("lines.scn", calls);
    ASSERT_EQ(shell("QZHOST lines.scn --transcript out.txt > out.stdout"), 0) << errors();
    const std::string transcript = slurp(dir / "out.txt");
    ASSERT_GT(transcript.size(), 200000U);
    ASSERT_EQ(shell("QZHOST lines.scn 2>&1 | cat > out.both"), 0);
    std::istringstream both(slurp(dir / "out.both"));
    const std::string library_line = "a line of the library on " + std::to_string(fd);
    std::string rest, line;
    int library_lines = 0;
    while (std::getline(both, line)) {
      if (line == library_line) {
        ++library_lines;
      } else {
        EXPECT_EQ(line.find("a line of the library"), std::string::npos) << line;
        rest += line + "\n";
      }
    }
    EXPECT_EQ(library_lines, 300);
    EXPECT_TRUE(rest == transcript) << "the transcript's lines were cut";
  }
}

// A library makes standard error non-blocking and fills its pipe while the
// user's reader stalls (a pager): the host's own message of a later call
// that fails a check, or that ends the process with exit(), comes whole
// once the reader reads on, and the run ends with 1.
TEST_F(RelayedLines, TheHostsMessagesWaitForASlowReaderWhateverALibraryDid) {
  const struct {
    const char* what;
    const char* call;
    const char* message;
  } cases[] = {
      {"a failed check", "call qzhost_toy_service 4 &0 expect 5",
       "stall.scn:5: qzhost_toy_service: the call's result is 0, not 5\n"},
      {"an exit() in a call", "call qzhost_toy_exit 0",
       "qzhost: the process was ended by exit() before the run was over (a called function ended it); no output "
       "file is replaced\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put_scenario("stall.scn", std::string("call qzhost_rogue_fill_stderr\n") + c.call + "\n");
    int ends[2] = {-1, -1};
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    qz::test::HostStart how;
    how.args = {"stall.scn", "--transcript", "out.txt"};
    how.out = qz::test::HostStart::Out::descriptor;
    how.out_fd = ends[1];
    how.err_to_out = true;
    const pid_t pid = qz::test::start_host(dir, how);
    close(ends[1]);
    ASSERT_GT(pid, 0);
    // The reader stalls until the library found the pipe full, and a
    // while longer, while the message is written.
    const bool filled = wait_for_marker("call.marker");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Read to the pipe's end, or for half a minute at most.
    std::string got;
    std::vector<char> buf(1 << 16);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (pollfd p{ends[0], POLLIN, 0}; std::chrono::steady_clock::now() < until;) {
      if (poll(&p, 1, 1000) <= 0) continue;
      const ssize_t n = read(ends[0], buf.data(), buf.size());
      if (n <= 0) break;
      got.append(buf.data(), static_cast<std::size_t>(n));
    }
    close(ends[0]);
    const int status = wait_for(pid, 20);
    ASSERT_TRUE(filled) << got.substr(0, 2000);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    const std::string message = c.message;
    EXPECT_TRUE(got.ends_with(message)) << got.substr(got.size() > 300 ? got.size() - 300 : 0);
    // Every line before it is one of the library's, whole.
    std::istringstream lines(got.substr(0, got.size() - std::min(got.size(), message.size())));
    int library_lines = 0;
    for (std::string line; std::getline(lines, line); ++library_lines) {
      ASSERT_TRUE(line.starts_with("a line of the library, flooding ")) << line;
    }
    EXPECT_GT(library_lines, 1000);
  }
}

}  // namespace
