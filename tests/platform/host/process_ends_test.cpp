// qzhost against the ends of a run that no handler of it sees or that
// come after its verdict, and against disks without room: a called
// function's _exit() and quick_exit(), every signal whose default action
// ends the process raised in a call, a thread of a library that faults or
// runs out of stack, the process that runs the scenario killed, a
// library's destructor that crashes or calls exit() after a passed run, a
// library that brings in (DT_NEEDED) a copy of a project function, an
// output folder or a temporary folder without room (a preloaded stand-in
// of a full disk), and an output the user could not write. Each ends with
// its status and a message that says what happened to the outputs; every
// earlier output of a run that did not pass stays as it was, and no work
// file is left behind.
#include <fcntl.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/process_ends.h"
#include "qzhost_run.h"

namespace {

namespace fs = std::filesystem;
using qz::test::HostRun;
using qz::test::slurp;
using qz::test::write_file;

// What a run is started under so that a folder's mode stops it: root runs
// without its capabilities (keeping its user, so it reaches the build).
std::string as_user() { return geteuid() == 0 ? "setpriv --bounding-set=-all --inh-caps=-all " : ""; }

class ProcessEnds : public qz::test::QzhostScratch {
 protected:
  // The scratch outputs, each holding "earlier" before a run.
  void seed_outputs(const fs::path& folder = {}) {
    for (const char* out : {"out.txt", "out.dump", "out.svg"}) write_file((folder.empty() ? dir : folder) / out, "earlier");
  }
  // Every scratch output still holds "earlier" and no work file is left.
  void expect_kept(const fs::path& folder = {}) {
    for (const char* out : {"out.txt", "out.dump", "out.svg"}) {
      EXPECT_EQ(slurp((folder.empty() ? dir : folder) / out), "earlier") << out;
    }
    EXPECT_TRUE(work_files(folder).empty());
  }
  std::string outputs(const std::string& folder = ".") const {
    return "--transcript " + folder + "/out.txt --dump " + folder + "/out.dump --svg " + folder + "/out.svg";
  }
  // Runs qzhost in the scratch folder with `args` after `before` (a
  // command prefix such as an environment); standard error to out.err.
  // Result: qzhost's exit status, -1 when it did not exit.
  int run_shell(const std::string& before, const std::string& args) {
    const std::string cmd = "cd '" + dir.string() + "' && " + before +
                            " env ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 timeout 60 '" +
                            QZHOST_PROGRAM + "' " + args + " 2> out.err";
    const int rc = qz::test::run_shell(cmd);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  // A folder in the scratch folder that takes no new file: its mode 0555.
  fs::path closed_folder() {
    const fs::path closed = dir / "closed";
    fs::create_directory(closed);
    seed_outputs(closed);
    chmod(closed.c_str(), 0555);
    return closed;
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir / "closed", fs::perms::owner_all, fs::perm_options::add, ec);
    QzhostScratch::TearDown();
  }
};

// Ends that no exit() handler sees, or on a thread that is not the host's:
// each is said (by the supervising process when the runner cannot), ends
// with 1 and leaves every earlier output.
TEST_F(ProcessEnds, EndsNoHandlerSeesAreSaidAndEndWithOne) {
  const struct {
    const char* what;
    const char* call;
    const char* says;
    const char* or_says = nullptr;  // where the end may come another way
  } cases[] = {
      {"_exit(0)", "qzhost_toy_bare_exit 0",
       "qzhost: the run ended without a verdict (status 0); no output file is replaced\n"},
      {"quick_exit(0)", "qzhost_toy_quick_exit 0",
       "qzhost: the process was ended by quick_exit() before the run was over (a called function ended it); no "
       "output file is replaced\n"},
      {"a fault on a thread of the library's own",
       "qzhost_toy_thread_fault",
       "qzhost: a thread the host did not start crashed with signal 11 (Segmentation fault); no output file is "
       "replaced\n"},
      // A thread with no signal stack of its own is ended by the kernel;
      // the sanitizer build gives each thread one, and the host's handler
      // says it.
      {"a thread of the library's own out of stack", "qzhost_toy_thread_overflow",
       "qzhost: the run ended without a verdict (signal 11); no output file is replaced\n",
       "qzhost: a thread the host did not start crashed with signal 11 (Segmentation fault); no output file is "
       "replaced\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put_file("ends.scn", std::string("load @TOY@\ncall qzhost_toy_service 4 &0\ncall ") + c.call + "\n");
    seed_outputs();
    const HostRun r = run_command("ends.scn " + outputs());
    EXPECT_EQ(r.status, 1) << r.errors;
    const bool said = r.errors.find(c.says) != std::string::npos ||
                      (c.or_says != nullptr && r.errors.find(c.or_says) != std::string::npos);
    EXPECT_TRUE(said) << r.errors;
    expect_kept();
  }
}

// Every signal whose default action ends the process, raised inside a
// call: said, the work files removed, the host ended by that signal. The
// runs go at once, each in a folder of its own.
TEST_F(ProcessEnds, EverySignalThatEndsTheProcessIsSaidAndEndsTheHost) {
  const int signals[] = {SIGQUIT, SIGALRM, SIGXFSZ, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF};
  std::vector<pid_t> pids;
  for (const int signal : signals) {
    const fs::path folder = dir / std::to_string(signal);
    fs::create_directory(folder);
    write_file(folder / "raise.scn", std::string("load ") + QZHOST_TOY +
                                         "\ncall qzhost_toy_service 4 &0\ncall qzhost_toy_raise " +
                                         std::to_string(signal) + "\n");
    seed_outputs(folder);
    pids.push_back(start({"raise.scn", "--transcript", "out.txt", "--dump", "out.dump", "--svg", "out.svg"}, folder));
  }
  for (std::size_t k = 0; k < pids.size(); ++k) {
    const int signal = signals[k];
    SCOPED_TRACE(signal);
    ASSERT_GT(pids[k], 0);
    const int status = wait_for(pids[k], 30);
    ASSERT_NE(status, -1) << "qzhost did not end";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    const fs::path folder = dir / std::to_string(signal);
    const std::string says = "qzhost: ended by signal " + std::to_string(signal) + " (" + strsignal(signal) +
                             "); no output file is replaced\n";
    EXPECT_NE(slurp(folder / "out.err").find(says), std::string::npos) << slurp(folder / "out.err");
    expect_kept(folder);
  }
}

// The process that runs the scenario killed (SIGKILL, which nothing
// catches) while its outputs are open: the process started says so and
// ends with 1, every earlier output as it was.
TEST_F(ProcessEnds, ARunnerKilledMidRunIsSaidByTheProcessStarted) {
  put_file("long.scn", "load @TOY@\ncall qzhost_toy_service 4 &0\ncall qzhost_toy_sleep 20000\n");
  seed_outputs();
  const pid_t pid = start({"long.scn", "--transcript", "out.txt", "--dump", "out.dump", "--svg", "out.svg"});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(wait_for_outputs_open(pid, 3));
  // Where the folder takes files with no name, the work files have none
  // while the run goes.
  if (const int probe = open(dir.c_str(), O_TMPFILE | O_WRONLY, 0600); probe >= 0) {
    close(probe);
    EXPECT_TRUE(work_files().empty());
  }
  // The supervisor opens the outputs before it makes the runner: wait for
  // the runner to be inside the scenario's calls.
  const std::vector<pid_t> runners = wait_for_runner(pid, QZHOST_TOY);
  ASSERT_EQ(runners.size(), 1U) << "the process started runs the scenario in one process of its own";
  ASSERT_EQ(kill(runners[0], SIGKILL), 0);
  const int status = wait_for(pid, 20);
  ASSERT_NE(status, -1) << "qzhost did not end";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(slurp(dir / "out.err"), "qzhost: the run ended without a verdict (signal 9); no output file is replaced\n");
  expect_kept();
}

// A library's destructor that crashes or calls exit(3), or an exit hook a
// call registered that calls _exit(3), exit(3) or quick_exit(3) (before
// the host's own hook), once the run has passed and its outputs are
// written: that is said once, in the table's words, the outputs stay
// written and the status is the run's. One late end gives one answer,
// whichever hook made it.
TEST_F(ProcessEnds, ADestructorAfterThePassedRunKeepsItsOutputsAndStatus) {
  const std::string status_3 =
      "qzhost: the process ended with status 3 after the run was over; its outputs are written, and the run's "
      "status 0 stands\n";
  const struct {
    int how;
    std::string says;
  } cases[] = {
      {1, "qzhost: the process ended by signal 11 (Segmentation fault) after the run was over; its outputs are "
          "written, and the run's status 0 stands\n"},
      {2, status_3},
      {3, status_3},
      {4, status_3},
      {5, status_3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    put_file("at_end.scn", "load @TOY@\ncall qzhost_toy_at_end " + std::to_string(c.how) + " expect 0\n");
    seed_outputs();
    const HostRun r = run_command("at_end.scn " + outputs());
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.errors, c.says);
    EXPECT_TRUE(r.transcript.ends_with("  passed\n")) << r.transcript;
    EXPECT_TRUE(r.dump.starts_with("model 1")) << r.dump;
    EXPECT_TRUE(work_files().empty());
  }
}

// A library whose DT_NEEDED brings in a copy of a project function is
// refused as a library that names it is, with 2, the outputs as they were.
TEST_F(ProcessEnds, ALibraryThatBringsInACopyOfAProjectFunctionIsRefused) {
  put_file("needs.scn", std::string("load ") + QZHOST_TOY_NEEDS + "\ncall qzhost_toy_needs_service 4\n");
  seed_outputs();
  const HostRun r = run_command("needs.scn " + outputs());
  EXPECT_EQ(r.status, 2) << r.errors;
  EXPECT_TRUE(r.errors.starts_with(std::string("needs.scn:1: cannot load ") + QZHOST_TOY_NEEDS + ": it brings in "))
      << r.errors;
  EXPECT_NE(r.errors.find("libqzhost_toy_clash.so: it defines C_mgqry_ptrchk, which a library of the project defines"),
            std::string::npos)
      << r.errors;
  expect_kept();
}

// A disk without room never costs an earlier output: an output folder
// that takes no new file for want of room refuses the output (it is not
// written in place); an output written in place (its folder closed by its
// mode) takes its room first, so that none leaves it whole; a temporary
// folder without room for the copy meanwhile is named. Each ends with 2.
TEST_F(ProcessEnds, AFullDiskNeverCostsAnEarlierOutput) {
  put_file("plain.scn", "model toy.model\ncall C_utdim_cvdimtyp 0\n");
  const fs::path here = fs::canonical(dir);
  fs::create_directory(dir / "full");
  fs::create_directory(dir / "tmpfull");
  seed_outputs(dir / "full");
  const fs::path closed = closed_folder();
  const std::string preload = std::string("LD_PRELOAD=") + QZHOST_FULL_DISK;
  const struct {
    const char* what;
    std::string before;  // what the run is started under
    const char* folder;  // the outputs' folder
    std::string says;
  } cases[] = {
      {"an output folder with no room for a new file", "env " + preload + " QZFULL_NO_NEW=" + (here / "full").string() +
       " QZFULL_NO_GROWTH=" + (here / "full").string(), "full",
       "qzhost: cannot write full/out.txt: No space left on device\n"},
      {"an output written in place on a disk without room",
       as_user() + "env " + preload + " QZFULL_NO_GROWTH=" + (here / "closed").string(), "closed",
       "qzhost: cannot write closed/out.txt in place: No space left on device; it keeps what it held\n"},
      {"a temporary folder without room",
       as_user() + "env " + preload + " TMPDIR=" + (here / "tmpfull").string() +
           " QZFULL_NO_GROWTH=" + (here / "tmpfull").string(), "closed",
       "qzhost: writing closed/out.txt failed: its copy in the temporary folder " + (here / "tmpfull").string() +
           " until the end could not be written: No space left on device\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run_shell(c.before, "plain.scn " + outputs(c.folder)), 2);
    const std::string errors = slurp(dir / "out.err");
    EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
    EXPECT_EQ(errors.find("in place failed"), std::string::npos) << errors;
    expect_kept(dir / c.folder);
    EXPECT_TRUE(fs::is_empty(dir / "tmpfull"));
  }
}

// An existing output that the user could not open for writing is refused
// before anything is opened, whether its folder takes a new file or not:
// 2, every output as it was.
TEST_F(ProcessEnds, AnOutputTheUserCouldNotWriteIsRefused) {
  put_file("plain.scn", "call C_utdim_cvdimtyp 0\n");
  seed_outputs();
  ASSERT_EQ(chmod((dir / "out.dump").c_str(), 0444), 0);
  const fs::path closed = dir / "closed";
  fs::create_directory(closed);
  seed_outputs(closed);
  ASSERT_EQ(chmod((closed / "out.dump").c_str(), 0444), 0);
  ASSERT_EQ(chmod(closed.c_str(), 0555), 0);
  for (const char* folder : {".", "closed"}) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(run_shell(as_user(), "plain.scn " + outputs(folder)), 2);
    EXPECT_EQ(slurp(dir / "out.err"), "qzhost: " + std::string(folder) + "/out.dump is not writable\n");
    expect_kept(dir / folder);
  }
}

}  // namespace

namespace {

// The runner's handlers act in the runner alone: no process is the runner
// before it installs its ends (the supervisor, a test that runs a scenario
// in its own process), the one that did is, and a child it makes is the
// runner's child, not the runner.
TEST(RunnerIdentity, OnlyTheProcessThatInstalledTheEndsIsTheRunner) {
  qz::test::in_fresh_process([] {
    EXPECT_FALSE(qz::host::is_runner());
    EXPECT_FALSE(qz::host::in_runners_child());
    qz::host::install_process_ends();
    EXPECT_TRUE(qz::host::is_runner());
    EXPECT_FALSE(qz::host::in_runners_child());
    const pid_t child = fork();
    if (child == 0) _exit(!qz::host::is_runner() && qz::host::in_runners_child() ? 0 : 1);
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  });
}

}  // namespace
