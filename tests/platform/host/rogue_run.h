// The fixture of the host tests that run a scenario loading the careless
// test library (QZHOST_ROGUE) beside the toy entry library: the three
// scratch outputs seeded with "earlier" and checked to be kept, a scenario
// that opens its outputs with a passing call before the careless ones, the
// marker a call of the careless library leaves when it has begun, the
// host's standard error, and a shell command line that starts it. Header
// only.
#pragma once

#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "qzhost_run.h"

namespace qz::test {

class RogueRun : public QzhostScratch {
 protected:
  // The scratch outputs, each holding "earlier" before a run.
  void seed_outputs() {
    for (const char* out : {"out.txt", "out.dump", "out.svg"}) write_file(dir / out, "earlier");
  }
  // Every scratch output (but `except`) still holds "earlier" and no work
  // file is left.
  void expect_kept(const std::string& except = "") {
    for (const char* out : {"out.txt", "out.dump", "out.svg"}) {
      if (out == except) continue;
      EXPECT_EQ(slurp(dir / out), "earlier") << out;
    }
    EXPECT_TRUE(work_files().empty());
  }
  // A scenario that loads both test libraries, opens its outputs with a
  // passing call and then makes `calls`.
  void put_scenario(const std::string& name, const std::string& calls) {
    put_file(name, std::string("load ") + QZHOST_ROGUE + "\nload @TOY@\ncall qzhost_toy_service 4 &0\n" + calls);
  }
  // Waits at most ten seconds for the scratch file `name` (a call of the
  // test's library marks how far it got) and removes it; false when it did
  // not come.
  bool wait_for_marker(const char* name) const {
    for (int k = 0; k < 500; ++k) {
      if (std::filesystem::remove(dir / name)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // Runs `command` (a shell command line in which QZHOST names the
  // program) in the scratch folder, standard error to out.err (unless the command sends it
  // elsewhere). Result:
  // its exit status, -1 when it did not exit.
  int shell(std::string command) {
    const std::string program = std::string("'") + QZHOST_PROGRAM + "'";
    for (std::size_t at; (at = command.find("QZHOST")) != std::string::npos;) command.replace(at, 6, program);
    const std::string cmd = "cd '" + dir.string() + "' && export ASAN_OPTIONS=detect_leaks=0; { " + command +
                            "; } 2> out.err";
    const int rc = qz::test::run_shell(cmd);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  // What the host wrote to standard error (out.err of the scratch folder).
  std::string errors() const { return slurp(dir / "out.err"); }
};

}  // namespace qz::test
