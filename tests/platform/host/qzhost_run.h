// The fixture of the tests that run qzhost end to end: a scratch folder
// with the bundled scenario files (@TOY@ replaced by the path of the test's
// own entry library), and a run of the program on a scenario there with
// its transcript, dump, picture and standard error read back. Every run
// holds no descriptor of the test process above 2 (support/child_process.h).
// Header only.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "support/child_process.h"
#include "support/scratch_folder.h"

namespace qz::test {

// The whole file, empty when it cannot be read.
inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_file(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// A model description of 4,000 lines, whose dump and picture are some
// hundreds of kilobytes (more than a pipe and the report channel hold) and
// whose transcript line is some tens: "model" to "endmodel", each line
// ending with a newline.
inline std::string big_model() {
  std::string model = "model\nheader\nview\n";
  for (int k = 0; k < 4000; ++k) model += "l" + std::to_string(k) + " = line 0 " + std::to_string(k) + " 10 0\n";
  return model + "endmodel\n";
}

struct HostRun {
  int status = -1;  // exit status of qzhost; -1 when it did not exit (a signal)
  std::string transcript, dump, svg, errors;
};

class QzhostScratch : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = qz::test::scratch_template("qzhost_");
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    for (const auto& f : std::filesystem::directory_iterator(QZHOST_SCENARIOS)) {
      put_file(f.path().filename().string(), slurp(f.path()));
    }
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Writes `text` to the scratch file `name`, @TOY@ replaced.
  void put_file(const std::string& name, std::string text) {
    for (std::size_t at; (at = text.find("@TOY@")) != std::string::npos;) text.replace(at, 5, QZHOST_TOY);
    write_file(dir / name, text);
  }

  // Runs qzhost on the scratch scenario with the three outputs out.txt,
  // out.dump and out.svg (earlier ones removed first).
  HostRun run(const std::string& scenario) {
    for (const char* out : {"out.txt", "out.dump", "out.svg"}) std::filesystem::remove(dir / out);
    return run_command("'" + (dir / scenario).string() + "' --transcript '" + (dir / "out.txt").string() +
                       "' --dump '" + (dir / "out.dump").string() + "' --svg '" + (dir / "out.svg").string() + "'");
  }

  // Runs qzhost with the arguments `args` (quoted as the shell reads them)
  // in the folder `cwd` (the scratch folder when empty), standard output
  // to out.stdout; the outputs out.txt, out.dump and out.svg are read back
  // as they are. A run that does not end within a minute is stopped (exit
  // status 124), so that a hang fails a test instead of stopping it.
  HostRun run_command(const std::string& args, const std::filesystem::path& cwd = {}) {
    const std::string cmd = "cd '" + (cwd.empty() ? dir : cwd).string() +
                            "' && ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=0 timeout 60 '" +
                            std::string(QZHOST_PROGRAM) + "' " + args + " > '" + (dir / "out.stdout").string() +
                            "' 2> '" + (dir / "out.err").string() + "'";
    HostRun r;
    const int rc = qz::test::run_shell(cmd);
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.transcript = slurp(dir / "out.txt");
    r.dump = slurp(dir / "out.dump");
    r.svg = slurp(dir / "out.svg");
    r.errors = slurp(dir / "out.err");
    return r;
  }

  // Starts qzhost with `args` in the scratch folder (or `folder`),
  // standard output to out.stdout and standard error to out.err there and
  // no other descriptor above 2, without waiting for it. Result: its process id, -1 when it could not
  // be started.
  pid_t start(const std::vector<std::string>& args, const std::filesystem::path& folder = {}) {
    const std::filesystem::path where = folder.empty() ? dir : folder;
    const std::string out = (where / "out.stdout").string(), err = (where / "out.err").string();
    std::vector<std::string> all = {QZHOST_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (o < 0 || e < 0 || chdir(where.c_str()) != 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(126);
      close_inherited_descriptors();
      setenv("ASAN_OPTIONS", "allocator_may_return_null=1:detect_leaks=0", 1);
      // Every signal as a shell started from a terminal leaves it.
      for (int s = 1; s < NSIG; ++s) {
        if (s != SIGKILL && s != SIGSTOP) signal(s, SIG_DFL);
      }
      execv(argv[0], argv.data());
      _exit(127);
    }
    return pid;
  }

  // Waits at most `seconds` for the process `pid` to end; one that has not
  // ended by then is killed. Result: its wait status, -1 when it was killed.
  static int wait_for(pid_t pid, int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
      if (waitpid(pid, &status, WNOHANG) == pid) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }

  // The hidden work files in the scratch folder (or `folder`).
  std::vector<std::filesystem::path> work_files(const std::filesystem::path& folder = {}) const {
    std::vector<std::filesystem::path> out;
    for (const auto& f : std::filesystem::directory_iterator(folder.empty() ? dir : folder)) {
      if (f.path().filename().string().starts_with(".")) out.push_back(f.path());
    }
    return out;
  }

  // The processes that `pid` started, and theirs (read from /proc).
  static std::vector<pid_t> descendants(pid_t pid) {
    std::vector<pid_t> out, parents = {pid};
    while (!parents.empty()) {
      const pid_t parent = parents.back();
      parents.pop_back();
      std::error_code ec;
      for (const auto& p : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = p.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = slurp(p.path() / "stat");
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(stat.substr(close + 1));
        std::string state;
        pid_t ppid = 0;
        fields >> state >> ppid;
        if (ppid != parent) continue;
        out.push_back(static_cast<pid_t>(std::stol(name)));
        parents.push_back(out.back());
      }
    }
    return out;
  }

  // The work files that the processes of `pid` (and those it started) hold
  // open in the scratch folder: files with no name yet, or named ones.
  std::size_t open_work_files(pid_t pid) const {
    std::vector<pid_t> all = descendants(pid);
    all.push_back(pid);
    std::size_t n = 0;
    for (const pid_t p : all) {
      std::error_code ec;
      for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(p) + "/fd", ec)) {
        const std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
        if (ec || !target.starts_with(dir.string() + "/")) continue;
        const std::string name = target.substr(dir.string().size() + 1);
        if (name.starts_with(".qzhost") || (name.starts_with("#") && name.ends_with(" (deleted)"))) ++n;
      }
    }
    return n;
  }

  // Waits at most ten seconds for the run started as `pid` to hold `count`
  // work files open in the scratch folder (it has opened its outputs).
  // False when it did not.
  bool wait_for_outputs_open(pid_t pid, std::size_t count) const {
    for (int k = 0; k < 500; ++k) {
      if (open_work_files(pid) >= count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // Waits at most ten seconds for the run started as `pid` to be a
  // supervisor with one process of its own that has loaded `library` (it
  // is inside the scenario's calls). Result: the processes `pid` started
  // then, or as the wait ended, so that a caller can say what it found.
  static std::vector<pid_t> wait_for_runner(pid_t pid, const std::string& library) {
    std::vector<pid_t> runners;
    for (int k = 0; k < 500; ++k) {
      runners = descendants(pid);
      if (runners.size() == 1 &&
          slurp("/proc/" + std::to_string(runners[0]) + "/maps").find(library) != std::string::npos) {
        return runners;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return runners;
  }

  std::filesystem::path dir;
};

// Runs `body` in a fresh process of this test program: gtest starts the
// program again with only the running test, and runs `body` there. A test
// that loads a library into the test's own process through a scenario
// needs it, since the host refuses a library the process holds already and
// another test of the program, run before it in the same process, may have
// loaded that library. The test fails when `body` has a failure there or
// the process ends otherwise; what it printed is shown then.
template <class Body>
void in_fresh_process(Body body) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        body();
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace qz::test
