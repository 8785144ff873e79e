// qzhost against hostile scenarios and command lines: a call that writes
// past its argument cell (near it and far into its guard), an integer where
// a function takes a pointer, a call that ends the process with exit(),
// aborts or faults inside the C library, a load of a library the process
// holds (by any name), of a copy of a project library and of one that
// defines a project function, and a call of the C library, a relative load
// from another working folder, a refused scenario beside outputs that
// existed before, outputs that name one file (standard output by its other
// names too), an output FIFO without a reader, a call whose script runs
// out; signals sent to a running qzhost, a reader that leaves, closed
// standard descriptors, outputs through links, of long names and in a
// folder that takes no new file, an output that cannot be replaced, a
// script file changed between the load and its run, a writer that
// crashes, a fault in the host's own code and a memory error that the
// sanitizer reports. Each ends with its exit status and a message naming
// the call or file; none crashes, hangs or reaches the C library, and one
// that is refused or ended early leaves every earlier output as it was and
// no work file behind.
#include <dlfcn.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>

#include "host/host.h"
#include "qzhost_run.h"
#include "support/qz_fixture.h"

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
  fs::create_symlink(libc, dir / "libc-link.so");
  fs::copy_file(QZHOST_CORNER_LIBRARY, dir / "corner-copy.so");
  fs::create_symlink(dir / "new.dump", dir / "dangling-1");
  fs::create_symlink("new.dump", dir / "dangling-2");
  fs::create_symlink("loop-2", dir / "loop-1");
  fs::create_symlink("loop-1", dir / "loop-2");

  enum Where { errors, transcript };
  const struct {
    const char* what;
    std::string scenario;  // written to hostile.scn; empty: the case's command names its own
    std::string args;      // the command line; empty: hostile.scn with the three scratch outputs
    int status;
    Where where;
    std::string says;
    fs::path cwd = {};  // the working folder, the scratch folder when empty
    bool kept = false;  // every earlier output stays as it was, as for status 2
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
      // A write far past the cell, or before it, hits that cell's own guard.
      {"a write 8,192 bytes past the cell", "load @TOY@\ncall qzhost_toy_poke &0 12288 1 &5\n", "", 1, errors,
       "hostile.scn:2: argument 1 of call 1 qzhost_toy_poke (line 2) overflowed its 4096 bytes\n"},
      {"a write 12,288 bytes past the cell leaves the next argument as it was",
       "load @TOY@\ncall qzhost_toy_poke &0 16384 1 &5\n", "", 1, transcript,
       "  argument 4 holds 5\n  argument 1 of call 1 qzhost_toy_poke (line 2) overflowed its 4096 bytes\n  FAILED\n"},
      {"a write at the last byte of the guard after the cell", "load @TOY@\ncall qzhost_toy_poke &0 69631 1 &5\n", "",
       1, errors, "argument 1 of call 1 qzhost_toy_poke (line 2) overflowed its 4096 bytes"},
      {"a write right before the cell", "load @TOY@\ncall qzhost_toy_poke &5 -1 1 &0\n", "", 1, errors,
       "argument 1 of call 1 qzhost_toy_poke (line 2) reached before the start of its 4096 bytes"},
      {"a write 64 KiB before the cell, at the first byte of its guard", "load @TOY@\ncall qzhost_toy_poke &5 -65536 1 &0\n", "", 1, errors,
       "argument 1 of call 1 qzhost_toy_poke (line 2) reached before the start of its 4096 bytes"},
      // Ends the process cannot go on from: said, nothing replaced.
      {"a called function's exit()", "load @TOY@\ncall qzhost_toy_service 4 &0\ncall qzhost_toy_exit 0\n", "", 1,
       errors, "qzhost: the process was ended by exit() before the run was over", {}, true},
      {"an abort with a second thread",
       "load @TOY@\ncall qzhost_toy_abort\n", "", 1, errors,
       "qzhost: hostile.scn:2: call 1 qzhost_toy_abort (line 2) crashed with signal 6 (Aborted), an abort: the "
       "process cannot go on safely; no output file is replaced\n",
       {}, true},
      {"a called function that throws, named as a crash is",
       "load @TOY@\ncall qzhost_toy_service 4 &0\ncall qzhost_toy_throw\n", "", 1, errors,
       "qzhost: hostile.scn:3: call 2 qzhost_toy_throw (line 3) threw an exception (the toy gave up); no output file "
       "is replaced\n",
       {}, true},
      {"a fault inside the C library", "load @TOY@\ncall qzhost_toy_length_at 64\n", "", 1, errors,
       "qzhost: hostile.scn:2: call 1 qzhost_toy_length_at (line 2) crashed with signal 11 (Segmentation fault) "
       "outside the project's code",
       {}, true},
      // A writer that crashes keeps its output's earlier file.
      {"the writers of the dump and the picture crash",
       "model toy.model\nload @TOY@\ncall qzhost_toy_misplace_model expect 0\n", "", 1, transcript,
       "  passed\nwriting the dump crashed with signal 11 (Segmentation fault)\n"
       "writing the picture crashed with signal 11 (Segmentation fault)\n  FAILED\n",
       {}, true},
      // The host's own code between the calls reads the model the call
      // left damaged: nothing to go back to.
      {"a fault in the host's own code between the calls",
       "model toy.model\nload @TOY@\ncall qzhost_toy_misplace_model expect 0\nshow windows\n", "", 1, errors,
       "qzhost: crashed with signal 11 (Segmentation fault); no output file is replaced\n", {}, true},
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
      {"the C library through a link of another name", "load libc-link.so\ncall system &0\n", "", 2, errors,
       "hostile.scn:1: cannot load libc-link.so: the process holds it already"},
      {"a copy of the corner library under another name", "load corner-copy.so\ncall C_mltmi_micrnt 1\n", "", 2,
       errors, "hostile.scn:1: cannot load corner-copy.so: the process holds a library named "},
      {"a second copy of the scenario's own library", "load @TOY@\nload sub/librelative.so\ncall qzhost_toy_main\n",
       "", 2, errors, "hostile.scn:2: cannot load sub/librelative.so: the process holds a library named "},
      {"a library that defines a function of the stand-ins", std::string("load ") + QZHOST_TOY_CLASH +
       "\ncall qzhost_toy_service 4 &0\n", "", 2, errors,
       "it defines C_mgqry_ptrchk, which a library of the project defines"},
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
      {"standard output as - and as /dev/stdout", "call C_utdim_cvdimtyp 0\n",
       "hostile.scn --transcript - --dump /dev/stdout", 2, errors,
       "qzhost: --dump /dev/stdout and --transcript - name the same file"},
      {"standard output as - and through /proc", "call C_utdim_cvdimtyp 0\n",
       "hostile.scn --svg /proc/self/fd/1 --dump -", 2, errors,
       "qzhost: --svg /proc/self/fd/1 and --dump - name the same file"},
      {"two links to one file not there yet", "call C_utdim_cvdimtyp 0\n",
       "hostile.scn --dump dangling-1 --svg dangling-2", 2, errors, "name the same file"},
      {"a loop of links", "call C_utdim_cvdimtyp 0\n", "hostile.scn --dump loop-1", 2, errors,
       "qzhost: cannot write loop-1: Too many levels of symbolic links\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.scenario.empty()) put_file("hostile.scn", c.scenario);
    seed_outputs();
    const HostRun r = run_command(c.args.empty() ? "hostile.scn " + outputs() : c.args, c.cwd);
    EXPECT_EQ(r.status, c.status) << r.errors << r.transcript;
    const std::string& text = c.where == errors ? r.errors : r.transcript;
    EXPECT_NE(text.find(c.says), std::string::npos) << "wanted: " << c.says << "\ngave: " << text;
    if (c.status == 2 || c.kept) {
      if (c.where != transcript) {
        EXPECT_EQ(r.transcript, "earlier");
      }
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
  EXPECT_FALSE(fs::exists(dir / "new.dump"));
}

#if defined(__SANITIZE_ADDRESS__)
// A memory error that the sanitizer finds in a call ends the process with
// its report and status 1; its work files go with it, and every earlier
// output stays as it was.
TEST_F(HostileScenarios, ASanitizerReportLeavesNoWorkFileAndTheOutputsAsTheyWere) {
  put_file("past.scn", "load @TOY@\ncall qzhost_toy_service 4 &0\ncall qzhost_toy_read_past_block 16\n");
  seed_outputs();
  const HostRun r = run_command("past.scn " + outputs());
  EXPECT_EQ(r.status, 1) << r.errors;
  EXPECT_NE(r.errors.find("heap-buffer-overflow"), std::string::npos) << r.errors;
  EXPECT_EQ(r.transcript, "earlier");
  EXPECT_EQ(r.dump, "earlier");
  EXPECT_EQ(r.svg, "earlier");
  EXPECT_TRUE(work_files().empty());
}
#endif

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

// A scenario that runs long enough to be interrupted once its outputs are
// open: the first call opens them (the transcript's model line), the
// second sleeps.
constexpr const char* kLongScenario = "load @TOY@\ncall qzhost_toy_service 4 &0\ncall qzhost_toy_sleep 20000\n";

// SIGINT, SIGTERM and SIGHUP sent to a running qzhost: it says so, removes
// its work files and ends by the signal, every earlier output as it was.
TEST_F(HostileScenarios, ASignalEndsARunningHostWithNoWorkFileAndTheOutputsAsTheyWere) {
  put_file("long.scn", kLongScenario);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    seed_outputs();
    const pid_t pid = start({"long.scn", "--transcript", "out.txt", "--dump", "out.dump", "--svg", "out.svg"});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(wait_for_outputs_open(pid, 3));
    ASSERT_EQ(kill(pid, signal), 0);
    const int status = wait_for(pid, 20);
    ASSERT_NE(status, -1) << "qzhost did not end";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_NE(slurp(dir / "out.err").find("qzhost: ended by signal " + std::to_string(signal)), std::string::npos)
        << slurp(dir / "out.err");
    for (const char* out : {"out.txt", "out.dump", "out.svg"}) EXPECT_EQ(slurp(dir / out), "earlier") << out;
    EXPECT_TRUE(work_files().empty());
  }
}

// A reader of standard output that leaves: the write fails and says so
// with its reason, exit 2, whether "-" (the standard stream) or /dev/stdout (a FIFO written
// in place) takes the output; nothing hangs.
TEST_F(HostileScenarios, AReaderThatLeavesMakesTheWriteFailWithTwo) {
  // A dump of some hundreds of kilobytes, more than a pipe holds.
  put_file("big.scn", qz::test::big_model() + "call C_utdim_cvdimtyp 0\n");
  for (const char* name : {"-", "/dev/stdout"}) {
    SCOPED_TRACE(name);
    const std::string cmd = "cd '" + dir.string() + "' && { ASAN_OPTIONS=detect_leaks=0 timeout 60 '" +
                            QZHOST_PROGRAM + "' big.scn --dump " + name +
                            " 2> out.err; echo $? > out.status; } | head -c 1 > /dev/null";
    ASSERT_EQ(qz::test::run_shell(cmd), 0);
    EXPECT_EQ(slurp(dir / "out.status"), "2\n") << slurp(dir / "out.err");
    EXPECT_NE(slurp(dir / "out.err").find(std::string(name) == "-" ? "qzhost: writing standard output failed: Broken pipe"
                                                                    : "qzhost: writing /dev/stdout failed: Broken pipe"),
              std::string::npos)
        << slurp(dir / "out.err");
  }
}

// Closed standard descriptors are opened on /dev/null: no output takes
// descriptor 1 or 2, so the dump holds no transcript and the transcript no
// message ("-" with standard output closed is refused: one_path_test.cpp).
TEST_F(HostileScenarios, ClosedStandardDescriptorsAreNeverTakenByAnOutput) {
  put_file("fails.scn", "load @TOY@\ncall qzhost_toy_fill &0 3 expect 4\n");
  const struct {
    const char* closed;
    const char* transcript;  // where the transcript goes
  } cases[] = {{">&-", "out.txt"}, {"2>&-", "out.txt"}, {"<&- >&- 2>&-", "out.txt"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.closed);
    std::filesystem::remove(dir / "out.txt");
    const std::string cmd = "cd '" + dir.string() + "' && ASAN_OPTIONS=detect_leaks=0 timeout 60 '" + QZHOST_PROGRAM +
                            "' fails.scn --transcript " + c.transcript + " --dump out.dump " + c.closed;
    const int rc = qz::test::run_shell(cmd);
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 1) << rc;
    const std::string dump = slurp(dir / "out.dump");
    EXPECT_TRUE(dump.starts_with("model 1")) << dump.substr(0, 200);
    EXPECT_EQ(dump.find("call 1"), std::string::npos) << dump.substr(0, 200);
    if (std::string_view(c.transcript) == "-") continue;
    const std::string transcript = slurp(dir / "out.txt");
    EXPECT_TRUE(transcript.starts_with("call 1 qzhost_toy_fill (line 2)\n")) << transcript;
    EXPECT_TRUE(transcript.ends_with("  FAILED\n")) << transcript;
  }
}

// Outputs that the work-file design must still write: through a dangling
// link (its target is made, the link stays), of a name of 255 bytes, and
// an existing file in a folder that takes no new file (written in place;
// where the test runs as root, whom a folder's mode does not stop, qzhost
// runs without root's capabilities).
TEST_F(HostileScenarios, OutputsThroughLinksOfLongNamesAndInAClosedFolderAreWritten) {
  put_file("plain.scn", "call C_utdim_cvdimtyp 0\n");
  fs::create_symlink("made.dump", dir / "dangling.dump");
  HostRun r = run_command("plain.scn --dump dangling.dump");
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.dump"));
  EXPECT_TRUE(slurp(dir / "made.dump").starts_with("model 1")) << slurp(dir / "made.dump");

  const std::string longest(251, 'n');
  for (const std::string& name : {longest.substr(0, 245) + ".txt", longest + ".txt"}) {
    SCOPED_TRACE(name.size());
    r = run_command("plain.scn --transcript " + name);
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(slurp(dir / name).ends_with("  passed\n"));
  }

  // In the closed folder the files are written in place only when the run
  // ends with 0 or 1: an early end, a writer that crashed or a refused
  // scenario leaves what they held.
  put_file("exits.scn", std::string("load ") + QZHOST_TOY + "\ncall qzhost_toy_service 4 &0\ncall qzhost_toy_exit 0\n");
  put_file("cut.scn", std::string("model toy.model\nload ") + QZHOST_TOY +
                          "\ncall qzhost_toy_misplace_model expect 0\n");
  put_file("refused.scn", "call C_no_such_function\n");
  const fs::path closed = dir / "closed";
  fs::create_directory(closed);
  // Root is stopped by a folder's mode only without its capabilities: the
  // run keeps its user (and so reaches the build, wherever it lies) but
  // drops them all.
  const std::string as_user = geteuid() == 0 ? "setpriv --bounding-set=-all --inh-caps=-all " : "";
  const struct {
    const char* scenario;
    int status;
    bool transcript_written, dump_written;
  } in_place[] = {
      {"plain.scn", 0, true, true},
      {"exits.scn", 1, false, false},
      {"cut.scn", 1, true, false},
      {"refused.scn", 2, false, false},
  };
  for (const auto& c : in_place) {
    SCOPED_TRACE(c.scenario);
    ASSERT_EQ(chmod(closed.c_str(), 0755), 0);
    for (const char* out : {"out.txt", "out.dump"}) {
      write_file(closed / out, "earlier");
    }
    ASSERT_EQ(chmod(closed.c_str(), 0555), 0);
    // The folder must really take no new file for the run as it is started.
    ASSERT_NE(qz::test::run_shell(as_user + "sh -c ': > \'" + (closed / "probe").string() + "\'' 2>/dev/null"), 0);
    const std::string cmd = "cd '" + dir.string() + "' && " + as_user +
                            "env ASAN_OPTIONS=detect_leaks=0 timeout 60 '" + QZHOST_PROGRAM + "' " + c.scenario +
                            " --transcript closed/out.txt --dump closed/out.dump 2> out.err";
    const int rc = qz::test::run_shell(cmd);
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == c.status) << rc << slurp(dir / "out.err");
    const std::string transcript = slurp(closed / "out.txt"), dump = slurp(closed / "out.dump");
    if (c.transcript_written) {
      EXPECT_TRUE(transcript.ends_with(c.status == 0 ? "  passed\n" : "  FAILED\n")) << transcript;
    } else {
      EXPECT_EQ(transcript, "earlier");
    }
    if (c.dump_written) {
      EXPECT_TRUE(dump.starts_with("model 1")) << dump;
    } else {
      EXPECT_EQ(dump, "earlier");
    }
    EXPECT_TRUE(work_files(closed).empty());
  }
  chmod(closed.c_str(), 0755);
}

// An output that cannot be replaced at the end (its file became a folder
// meanwhile): the others are still replaced and the message says which
// were; exit 2.
TEST_F(HostileScenarios, AnOutputThatCannotBeReplacedIsNamedWithThoseThatWere) {
  put_file("slow.scn", "load @TOY@\ncall qzhost_toy_service 4 &0\ncall qzhost_toy_sleep 3000\n");
  seed_outputs();
  const pid_t pid = start({"slow.scn", "--transcript", "out.txt", "--dump", "out.dump", "--svg", "out.svg"});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(wait_for_outputs_open(pid, 3));
  fs::remove(dir / "out.dump");
  fs::create_directories(dir / "out.dump" / "inside");
  const int status = wait_for(pid, 30);
  ASSERT_NE(status, -1) << "qzhost did not end";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
  const std::string errors = slurp(dir / "out.err");
  EXPECT_NE(errors.find("qzhost: cannot replace out.dump: "), std::string::npos) << errors;
  EXPECT_NE(errors.find("qzhost: replaced: --transcript out.txt --svg out.svg; not replaced: --dump out.dump\n"),
            std::string::npos)
      << errors;
  EXPECT_TRUE(slurp(dir / "out.txt").ends_with("  passed\n"));
  EXPECT_TRUE(work_files().empty());
}

// A script file is checked when the scenario is loaded and read again for
// its run: one that changed in between is refused with 2 when its run
// comes, before it plays (the run before it played), whether its time
// moved, its bytes changed under the same size and time, another file of
// the same bytes and time was renamed over it, or it was removed; one left
// as it was plays. In process: the change comes between the two steps.
TEST_F(HostileScenarios, AScriptFileChangedAfterTheLoadIsRefusedAtItsRun) {
  using namespace std::chrono_literals;
  const fs::path script = dir / "s.script";
  const std::string scenario = "call C_mltmi_micrnt 1\ncall C_mltmi_micrnt 1 script s.script\n";
  const struct {
    const char* what;
    std::function<void()> change;
    const char* says;  // the refusal after "changed since the scenario was read", nullptr: it plays
  } cases[] = {
      {"left as it was", [] {}, nullptr},
      {"its time moved", [&] { fs::last_write_time(script, fs::last_write_time(script) + 2s); }, "\n"},
      {"other bytes, same size and time",
       [&] {
         const auto t = fs::last_write_time(script);
         write_file(script, "# two\n");
         fs::last_write_time(script, t);
       },
       "\n"},
      {"another file renamed over it",
       [&] {
         write_file(dir / "copy.script", "# one\n");
         fs::last_write_time(dir / "copy.script", fs::last_write_time(script));
         fs::rename(dir / "copy.script", script);
       },
       "\n"},
      {"removed", [&] { fs::remove(script); }, ": cannot read "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qz::test::reset_process_state();
    write_file(script, "# one\n");
    std::ostringstream transcript, errors;
    qz::host::HostOutputs outputs;
    outputs.transcript = &transcript;
    qz::host::LoadedScenario loaded;
    const std::string source = (dir / "s.scn").string();
    ASSERT_EQ(qz::host::load_scenario(qz::host::read_scenario(scenario), source, loaded, errors), qz::host::kHostOk)
        << errors.str();
    c.change();
    const int status = qz::host::run_loaded(loaded, outputs, errors);
    EXPECT_NE(transcript.str().find("call 1 C_mltmi_micrnt (line 1)\n  passed\n"), std::string::npos)
        << transcript.str();
    if (c.says == nullptr) {
      EXPECT_EQ(status, qz::host::kHostOk) << errors.str();
      EXPECT_NE(transcript.str().find("call 2 C_mltmi_micrnt (line 2)\n  passed\n"), std::string::npos)
          << transcript.str();
      continue;
    }
    EXPECT_EQ(status, qz::host::kHostBadInput);
    EXPECT_TRUE(errors.str().starts_with(source + ":2: script s.script changed since the scenario was read" + c.says))
        << errors.str();
    EXPECT_EQ(transcript.str().find("call 2"), std::string::npos) << transcript.str();
  }
}

// The same end to end: the script of the second run changes while the
// first sleeps, its outputs open; qzhost ends with 2, every earlier output
// as it was and no work file behind.
TEST_F(HostileScenarios, AScriptFileChangedWhileTheRunsGoOnLeavesTheOutputsAsTheyWere) {
  put_file("changing.scn", "load @TOY@\ncall qzhost_toy_sleep 1500\nrun qzhost_toy_answers script s.script\n");
  put_file("s.script", "end\n");
  seed_outputs();
  const pid_t pid = start({"changing.scn", "--transcript", "out.txt", "--dump", "out.dump", "--svg", "out.svg"});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(wait_for_outputs_open(pid, 3));
  put_file("s.script", "confirm\nend\n");
  const int status = wait_for(pid, 30);
  ASSERT_NE(status, -1) << "qzhost did not end";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
  EXPECT_EQ(slurp(dir / "out.err"), "changing.scn:3: script s.script changed since the scenario was read\n");
  for (const char* out : {"out.txt", "out.dump", "out.svg"}) EXPECT_EQ(slurp(dir / out), "earlier") << out;
  EXPECT_TRUE(work_files().empty());
}

// A stream buffer that faults on its first byte, as a writer that crashes
// does: it writes into an inaccessible page.
class FaultingBuf : public std::streambuf {
 public:
  FaultingBuf() {
    page_ = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  }
  ~FaultingBuf() override { munmap(page_, 4096); }
  FaultingBuf(const FaultingBuf&) = delete;
  FaultingBuf& operator=(const FaultingBuf&) = delete;
  bool ok() const { return page_ != MAP_FAILED; }

 protected:
  int overflow(int c) override {
    *static_cast<volatile char*>(page_) = static_cast<char>(c);
    return c;
  }

 private:
  void* page_ = nullptr;
};

// A writer that crashes: the caller is told which output was cut (the
// dump's, not the picture's), and the transcript says so before its last
// verdict; the run ends with 1. In process: the test's own stream faults.
void a_writer_that_crashes_is_named() {
  FaultingBuf faulting;
  ASSERT_TRUE(faulting.ok());
  std::ostream cut(&faulting);
  std::ostringstream transcript, picture, errors;
  qz::host::HostOutputs outputs;
  outputs.transcript = &transcript;
  outputs.dump = &cut;
  outputs.svg = &picture;
  std::vector<std::ostream*> told;
  outputs.crashed = [&](std::ostream& o) { told.push_back(&o); };
  const qz::host::Scenario scenario =
      qz::host::read_scenario(std::string("load ") + QZHOST_TOY + "\ncall qzhost_toy_service 4 &0\n");
  EXPECT_EQ(qz::host::run_scenario(scenario, "writers.scn", outputs, errors), qz::host::kHostRunFailed) << errors.str();
  ASSERT_EQ(told.size(), 1U);
  EXPECT_EQ(told[0], &cut);
  EXPECT_TRUE(transcript.str().ends_with(
      "  passed\nwriting the dump crashed with signal 11 (Segmentation fault)\n  FAILED\n"))
      << transcript.str();
  EXPECT_NE(errors.str().find("writers.scn: writing the dump of the model crashed with signal 11"), std::string::npos)
      << errors.str();
  EXPECT_NE(picture.str().find("<svg"), std::string::npos);
}

// Run in a fresh process, which does not hold the toy library yet.
TEST(HostWriters, AWriterThatCrashesIsNamedAndItsOutputReported) {
  qz::test::in_fresh_process([] { a_writer_that_crashes_is_named(); });
}

// A stream buffer that throws on its first byte.
class ThrowingBuf : public std::streambuf {
 protected:
  int overflow(int) override { throw std::runtime_error("the writer gave up"); }
};

// A guarded region left by an exception restores the fault handlers and
// the signal stack that were there before it.
TEST(HostWriters, AnExceptionOutOfAGuardedRegionRestoresTheHandlers) {
  struct sigaction before {}, after {};
  ASSERT_EQ(sigaction(SIGSEGV, nullptr, &before), 0);
  stack_t stack_before{}, stack_after{};
  ASSERT_EQ(sigaltstack(nullptr, &stack_before), 0);
  ThrowingBuf throwing;
  std::ostream cut(&throwing);
  cut.exceptions(std::ios::badbit);
  std::ostringstream transcript, errors;
  qz::host::HostOutputs outputs;
  outputs.transcript = &transcript;
  outputs.dump = &cut;
  const qz::host::Scenario scenario = qz::host::read_scenario("call C_mltmi_micrnt 1\n");
  EXPECT_THROW(qz::host::run_scenario(scenario, "throws.scn", outputs, errors), std::runtime_error);
  ASSERT_EQ(sigaction(SIGSEGV, nullptr, &after), 0);
  EXPECT_EQ(after.sa_sigaction, before.sa_sigaction);
  // The flags a handler is installed with; the C library adds its own
  // restorer flag to whatever it installs, the default action too.
  constexpr int kHandlerFlags = SA_SIGINFO | SA_ONSTACK | SA_RESTART | SA_NODEFER | SA_RESETHAND;
  EXPECT_EQ(after.sa_flags & kHandlerFlags, before.sa_flags & kHandlerFlags);
  ASSERT_EQ(sigaltstack(nullptr, &stack_after), 0);
  EXPECT_EQ(stack_after.ss_sp, stack_before.ss_sp);
  EXPECT_EQ(stack_after.ss_flags, stack_before.ss_flags);
}

}  // namespace
