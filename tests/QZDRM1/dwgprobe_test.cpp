// The drawing-file probe as a program: a builder file loads and is filed
// again into OUT, which loads in its turn; a truncated copy is refused and
// writes nothing; every run ends normally with no model left open.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "QZDRM1/dwio_fixture.h"

namespace qz::test {
namespace {

struct ProbeRun {
  int status = -1;
  std::string out;
};

ProbeRun probe(const std::string& args) {
  ProbeRun r;
  const std::string cmd = std::string(QZ_DWGPROBE) + " " + args + " 2>&1";
  if (std::FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p) != nullptr) r.out += buf;
    const int s = ::pclose(p);
    r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  }
  return r;
}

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
  EXPECT_EQ(probe(common + " --limits 12 1000").out, "result 10\nopen_models 0\n");
  EXPECT_EQ(probe("load").status, 2);
  EXPECT_EQ(probe("load " + (base / "missing").string() + " out").status, 2);
}

}  // namespace
}  // namespace qz::test
