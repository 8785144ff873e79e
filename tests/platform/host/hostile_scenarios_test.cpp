// qzhost against hostile scenarios and command lines: a call that writes
// past its argument cell, an integer where a function takes a pointer, a
// load of a library the process holds and a call of the C library, a
// relative load from another working folder, a refused scenario beside
// outputs that existed before, outputs that name one file, an output FIFO
// without a reader, a call whose script runs out. Each ends with its exit
// status and a message naming the call or file; none crashes, hangs or
// reaches the C library, and a refused one (exit 2) leaves every earlier
// output as it was.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "qzhost_run.h"

namespace {

namespace fs = std::filesystem;
using qz::test::HostRun;
using qz::test::slurp;
using qz::test::write_file;

// The file of the C library this process (and so qzhost) runs with.
std::string c_library() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&std::system), &info) == 0 || info.dli_fname == nullptr) return "";
  return fs::canonical(info.dli_fname).string();
}

// A model whose dimension keeps 1,000 reals (2,000 words) in its sub-data
// element 1:37, so that reading 2,000 words of it into one argument writes
// 8,000 bytes.
std::string long_record_model() {
  std::string values;
  for (int k = 0; k < 1000; ++k) values += " 1";
  return "model\nheader\nview\nbase = line 0 0 10 0\ndim = dimension" + values + " members base\nendmodel\n";
}

class HostileScenarios : public qz::test::QzhostScratch {
 protected:
  // The scratch outputs, each holding "earlier" before a run.
  void seed_outputs() {
    for (const char* out : {"out.txt", "out.dump", "out.svg"}) write_file(dir / out, "earlier");
  }
  std::string outputs() const {
    return "--transcript '" + (dir / "out.txt").string() + "' --dump '" + (dir / "out.dump").string() + "' --svg '" +
           (dir / "out.svg").string() + "'";
  }
};

TEST_F(HostileScenarios, EachEndsWithItsStatusAndAMessageNamingTheCallOrFile) {
  const std::string libc = c_library();
  ASSERT_FALSE(libc.empty());
  fs::create_directory(dir / "sub");
  fs::copy_file(QZHOST_TOY, dir / "sub" / "librelative.so");
  write_file(dir / "sub" / "rel.scn", "load librelative.so\nrun qzhost_toy_main\n  end\nendrun\n");
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  fs::create_symlink(dir / "out.dump", dir / "link.dump");

  enum Where { errors, transcript };
  const struct {
    const char* what;
    std::string scenario;  // written to hostile.scn; empty: the case's command names its own
    std::string args;      // the command line; empty: hostile.scn with the three scratch outputs
    int status;
    Where where;
    std::string says;
    fs::path cwd = {};  // the working folder, the scratch folder when empty
  } cases[] = {
      // Section 1: call arguments.
      {"a call that writes 8,000 bytes into one argument cell",
       long_record_model() + "call C_mgqry_retrve_l @1:37 2000 0 &0 &7\n", "", 1, errors,
       "hostile.scn:7: argument 4 of call 1 C_mgqry_retrve_l (line 7) overflowed its 4096 bytes\n"},
      {"the argument after the overflowing one keeps its value, the verdict comes last",
       long_record_model() + "call C_mgqry_retrve_l @1:37 2000 0 &0 &7\n", "", 1, transcript,
       "  argument 5 holds 7\n  argument 4 of call 1 C_mgqry_retrve_l (line 7) overflowed its 4096 bytes\n  FAILED\n"},
      {"an integer where the function takes a pointer", "model toy.model\ncall C_mgqry_getgt 64\n", "", 1, errors,
       "hostile.scn:2: call 1 C_mgqry_getgt (line 2) crashed with signal 11"},
      {"a crashed call still writes what was gathered",
       "load @TOY@\ncall qzhost_toy_service 4 &0\ncall C_mgqry_getgt 64\n", "", 1, transcript,
       "  argument 2 holds 8\n  passed\ncall 2 C_mgqry_getgt (line 3)\n"
       "  call 2 C_mgqry_getgt (line 3) crashed with signal 11 (Segmentation fault)\n  FAILED\n"},
      {"a call of an entry whose script runs out", "load @TOY@\ncall qzhost_toy_main\n", "", 1, errors,
       "hostile.scn:2: qzhost_toy_main: the entry waited after the last step of the script"},
      {"the wait that found the script used up", "load @TOY@\ncall qzhost_toy_main\n", "", 1, transcript,
       "  wait 0 mask 0x1 answered by end, no step left\n"},
      {"a call's expected result", "load @TOY@\ncall qzhost_toy_fill &0 3 expect 4\n", "", 1, errors,
       "hostile.scn:2: qzhost_toy_fill: the call's result is 3, not 4"},
      // The cell's first four bytes are "xxx" and the ending zero byte.
      {"a call's result shown when the scenario names it", "load @TOY@\ncall qzhost_toy_fill &0 3 expect 3\n", "", 0,
       transcript, "call 1 qzhost_toy_fill (line 2)\n  returned 3\n  argument 1 holds 7895160\n  passed\n"},
      // Section 2: calls reach only the project's libraries.
      {"a load of the C library the process holds, then system", "load " + libc + "\ncall system &0\n", "", 2, errors,
       "hostile.scn:1: cannot load " + libc + ": the process holds it already"},
      {"a load of a project library the process holds",
       std::string("load ") + QZHOST_PLATFORM_LIBRARY + "\ncall C_mltmi_micrnt 1\n", "", 2, errors,
       "the process holds it already"},
      {"a bare library name is no search of the system's path", "load libc.so.6\ncall system &0\n", "", 2, errors,
       "hostile.scn:1: cannot load libc.so.6: " + (dir / "libc.so.6").string()},
      {"exit of the C library", "load @TOY@\ncall exit 3\n", "", 2, errors,
       "hostile.scn:2: exit is no function of the project's libraries"},
      {"a relative load from another working folder", "", "'" + (dir / "sub" / "rel.scn").string() + "' " + outputs(),
       0, transcript, "run 1 qzhost_toy_main (line 2)\n", "/"},
      // Section 3: outputs.
      {"a scenario refused at its names beside earlier outputs", "model toy.model\ncall C_no_such_function\n", "", 2,
       errors, "hostile.scn:2: no loaded library exports C_no_such_function"},
      {"a scenario refused at its model beside earlier outputs",
       "model\nheader\nview\nl = line 0 0 0 0\nendmodel\ncall C_utdim_cvdimtyp 0\n", "", 2, errors, "hostile.scn:4: "},
      {"two outputs naming one file", "call C_utdim_cvdimtyp 0\n",
       "hostile.scn --dump x --svg x --transcript x", 2, errors, "qzhost: --transcript x and --dump x name the same file"},
      {"two spellings of one file", "call C_utdim_cvdimtyp 0\n", "hostile.scn --transcript ./out.dump --dump out.dump",
       2, errors, "qzhost: --transcript ./out.dump and --dump out.dump name the same file"},
      {"a link and the file it names", "call C_utdim_cvdimtyp 0\n", "hostile.scn --dump out.dump --svg link.dump", 2,
       errors, "name the same file"},
      {"an output FIFO with no reader", "call C_utdim_cvdimtyp 0\n", "hostile.scn --dump pipe", 2, errors,
       "qzhost: pipe has no reader; it is not written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.scenario.empty()) put_file("hostile.scn", c.scenario);
    seed_outputs();
    const HostRun r = run_command(c.args.empty() ? "hostile.scn " + outputs() : c.args, c.cwd);
    EXPECT_EQ(r.status, c.status) << r.errors << r.transcript;
    const std::string& text = c.where == errors ? r.errors : r.transcript;
    EXPECT_NE(text.find(c.says), std::string::npos) << "wanted: " << c.says << "\ngave: " << text;
    if (c.status == 2) {
      EXPECT_EQ(r.transcript, "earlier");
      EXPECT_EQ(r.dump, "earlier");
      EXPECT_EQ(r.svg, "earlier");
    } else {
      EXPECT_NE(r.dump, "earlier") << "the dump is written for a run that ends with " << c.status;
      EXPECT_TRUE(r.transcript.ends_with(c.status == 0 ? "  passed\n" : "  FAILED\n")) << r.transcript;
    }
  }
  // No work file is left beside the outputs.
  for (const auto& f : fs::directory_iterator(dir)) {
    EXPECT_NE(f.path().filename().string().front(), '.') << f.path();
  }
}

// Standard output may take several outputs; an output named through a link
// replaces the file the link names, which keeps its mode, and the link
// stays.
TEST_F(HostileScenarios, StandardOutputTakesSeveralOutputsAndAReplacedFileKeepsItsMode) {
  put_file("plain.scn", "call C_utdim_cvdimtyp 0\n");
  write_file(dir / "kept.svg", "earlier");
  ASSERT_EQ(chmod((dir / "kept.svg").c_str(), 0640), 0);
  fs::create_symlink(dir / "kept.svg", dir / "link.svg");
  const HostRun r = run_command("plain.scn --transcript - --dump - --svg link.svg");
  EXPECT_EQ(r.status, 0) << r.errors;
  const std::string out = slurp(dir / "out.stdout");
  EXPECT_NE(out.find("call 1 C_utdim_cvdimtyp (line 1)\n  passed\n"), std::string::npos) << out;
  EXPECT_NE(out.find("model 1: "), std::string::npos) << "the dump goes there too: " << out;
  EXPECT_TRUE(fs::is_symlink(dir / "link.svg"));
  EXPECT_NE(slurp(dir / "kept.svg").find("<svg"), std::string::npos);
  EXPECT_EQ(fs::status(dir / "kept.svg").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

}  // namespace
