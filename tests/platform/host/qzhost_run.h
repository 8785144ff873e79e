// The fixture of the tests that run qzhost end to end: a scratch folder
// with the bundled scenario files (@TOY@ replaced by the path of the test's
// own entry library), and a run of the program on a scenario there with
// its transcript, dump, picture and standard error read back. Header only.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

struct HostRun {
  int status = -1;  // exit status of qzhost; -1 when it did not exit (a signal)
  std::string transcript, dump, svg, errors;
};

class QzhostScratch : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/qzhost_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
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
    const int rc = std::system(cmd.c_str());
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.transcript = slurp(dir / "out.txt");
    r.dump = slurp(dir / "out.dump");
    r.svg = slurp(dir / "out.svg");
    r.errors = slurp(dir / "out.err");
    return r;
  }

  std::filesystem::path dir;
};

}  // namespace qz::test
