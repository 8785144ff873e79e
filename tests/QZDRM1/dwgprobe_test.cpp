// The drawing-file probe as a program: a builder file loads and is filed
// again into OUT, which loads in its turn; a truncated copy is refused and
// writes nothing; every damaged drawing of the reader's table is refused
// with its reason logged; every run ends normally with no model left open.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <string>
#include <vector>

#include "QZDRM1/damaged_drawings.h"
#include "QZDRM1/dwio_fixture.h"
#include "support/child_process.h"

namespace qz::test {
namespace {

// A status of -1 means that the run did not start or did not exit normally. The text holds
// standard output and standard error together, since the command joins them.
struct ProbeRun {
  int status = -1;
  std::string out;
};

// Runs the probe once per argument list, up to four runs at a time, each
// with no descriptor of the test process above 2.
std::vector<ProbeRun> probes(const std::vector<std::string>& args) {
  std::vector<ProbeRun> runs(args.size());
  constexpr std::size_t kAtOnce = 4;
  // With six argument lists the first pass takes runs 0 to 3 and the second takes 4 and 5. Pipe k
  // of a pass therefore belongs to result from + k.
  for (std::size_t from = 0; from < args.size(); from += kAtOnce) {
    std::vector<ShellPipe> pipes;
    // At most kAtOnce pipes are added, so the vector does not reallocate and move pipes whose
    // children are already running.
    pipes.reserve(kAtOnce);
    for (std::size_t i = from; i < args.size() && i < from + kAtOnce; ++i)
      pipes.emplace_back(std::string(QZ_DWGPROBE) + " " + args[i] + " 2>&1");
    // Finishing starts only after the whole group has been started, which is what lets the runs
    // overlap.
    for (std::size_t k = 0; k < pipes.size(); ++k) {
      if (!pipes[k].started()) continue;
      ProbeRun& r = runs[from + k];
      const int s = pipes[k].finish(r.out);
      r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    }
  }
  return runs;
}

// The result is copied out of the temporary vector before that vector is destroyed.
ProbeRun probe(const std::string& args) { return probes({args}).front(); }

using DwgProbe = DwioFixture;

TEST_F(DwgProbe, LoadsABuilderFileAndRefusesATruncatedCopy) {
  DrawingFileLayout s = one_element_layout();
  const DrawingFileImage img = build_drawing_file(s);
  write_file(base / "in.dwg", img.file);
  ProbeRun r = probe("load " + (base / "in.dwg").string() + " " + (base / "out.dwg").string());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "result 0\nsaved 0\nopen_models 0\n");
  ASSERT_TRUE(fs::exists(base / "out.dwg"));
  EXPECT_EQ(fs::file_size(base / "out.dwg"), img.file.size());
  r = probe("load " + (base / "out.dwg").string() + " " + (base / "again.dwg").string());
  EXPECT_EQ(r.out, "result 0\nsaved 0\nopen_models 0\n") << "the filed copy loads again";

  FileBytes cut = img.file;
  // The whole file has 872 bytes, 424 before the arrays and 448 of arrays. A cut at 500 keeps the
  // first part whole and only 76 array bytes, so the damage lies in the arrays. A refused drawing
  // still ends with status 0, and the output has no "saved" line.
  cut.resize(500);
  write_file(base / "cut.dwg", cut);
  r = probe("load " + (base / "cut.dwg").string() + " " + (base / "cut_out.dwg").string());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "result 99\nopen_models 0\n");
  EXPECT_FALSE(fs::exists(base / "cut_out.dwg"));
}

TEST_F(DwgProbe, RecordsAndLimitsFromTheCommandLine) {
  DrawingFileLayout s = one_element_layout();
  s.compressed = true;
  const DrawingFileImage img = build_drawing_file(s);
  write_file(base / "in.dwg", img.file);
  write_file(base / "r1", img.record5001);
  write_file(base / "r2", img.record5002);
  const std::string common = "load " + (base / "in.dwg").string() + " " + (base / "out.dwg").string() +
                             " --rec5001 " + (base / "r1").string() + " --rec5002 " + (base / "r2").string();
  EXPECT_EQ(probe(common).out, "result 0\nsaved 0\nopen_models 0\n");
  // The header end of this drawing is 13, over the limit of 12, so the result is 10 although the
  // data end of 101 is well within 1000.
  EXPECT_EQ(probe(common + " --limits 12 1000").out, "result 10\nopen_models 0\n");
  // Status 2 is for a command line that cannot be carried out, here one without files and one
  // whose input does not exist; a drawing that is refused is reported in the text instead.
  EXPECT_EQ(probe("load").status, 2);
  EXPECT_EQ(probe("load " + (base / "missing").string() + " out").status, 2);
}

TEST_F(DwgProbe, RefusesEveryDamagedDrawingAndSaysWhy) {
  const SoundDrawing sound = sound_drawing();
  std::vector<std::string> args;
  for (std::size_t i = 0; i < damages().size(); ++i) {
    const DrawingFileImage img = damaged_image(sound, damages()[i]);
    const std::string n = std::to_string(i);
    write_file(base / ("in" + n), img.file);
    std::string a = "load " + (base / ("in" + n)).string() + " " + (base / ("out" + n)).string();
    // An image of 424 bytes is a compressed one with nothing after its block. The size test keeps
    // the record options for such an image even when the damage has emptied its header record.
    if (!img.record5001.empty() || img.file.size() == 424) {
      write_file(base / ("r1_" + n), img.record5001);
      write_file(base / ("r2_" + n), img.record5002);
      a += " --rec5001 " + (base / ("r1_" + n)).string() + " --rec5002 " + (base / ("r2_" + n)).string();
    }
    args.push_back(a);
  }
  const std::vector<ProbeRun> runs = probes(args);
  const std::string end = "\nopen_models 0\n";
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(damages()[i].what);
    const ProbeRun& r = runs[i];
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.rfind("result 99\nlog drawing file refused: ", 0), 0u) << r.out;
    // The size comparison comes first because a shorter output would make the subtraction wrap
    // round and compare would throw.
    EXPECT_TRUE(r.out.size() > end.size() && r.out.compare(r.out.size() - end.size(), end.size(), end) == 0) << r.out;
    EXPECT_FALSE(fs::exists(base / ("out" + std::to_string(i))));
  }
}

}  // namespace
}  // namespace qz::test
