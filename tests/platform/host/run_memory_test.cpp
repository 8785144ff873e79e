// The host's memory from run to run: a scenario of twelve runs, each of
// 100,000 scripted steps from a script file of its own, run in process,
// needs about the memory of its first run. The load checks every script
// file but keeps none of it, each run reads its file again and lets it go
// with its records once its transcript is written. The heap in use is read
// before the load, when the outputs are opened (every input checked, no
// run played) and each time a run's transcript begins (the run is over,
// its script and record still held): the sanitizer's count of allocated
// bytes in the sanitizer build, mallinfo2 otherwise.
//
// Workload: 1.2 million waits of the test's own answers entry (the toy
// library, which the scenario loads into a fresh process of the test
// program: the host refuses a library its process holds already) and
// twelve script files of about 800 KB.
#include <gtest/gtest.h>
#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "qzhost_run.h"
#include "support/qz_fixture.h"
#include "support/scratch_folder.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of the bytes its allocator has handed out
// and not taken back (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

namespace fs = std::filesystem;

std::size_t heap_in_use() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

// A transcript that keeps nothing but the heap in use when each run's
// lines begin ("run N NAME (line L)").
class HeapAtEachRun : public std::streambuf {
 public:
  std::vector<std::size_t> samples;

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (n >= 4 && std::string_view(s, 4) == "run ") samples.push_back(heap_in_use());
    return n;
  }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

using HostMemory = qz::test::CleanState;

// Steps of each run: the longest script a run takes (100,000 steps); the
// sanitizer build, where a step costs some twenty times more, plays a tenth
// of them (a run's records still come to megabytes).
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kSteps = 10000;
#else
constexpr std::size_t kSteps = 100000;
#endif

void twelve_long_runs() {
  constexpr std::size_t kRuns = 12;
  std::string folder = qz::test::scratch_template("qzhost_memory_");
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const fs::path dir = folder;
  // Each run confirms kSteps - 1 times and ends, from a file of its own.
  std::string script;
  for (std::size_t k = 1; k < kSteps; ++k) script += "confirm\n";
  script += "end\n";
  std::string text = std::string("load ") + QZHOST_TOY + "\nmodel\nheader\nview\nendmodel\n";
  for (std::size_t k = 0; k < kRuns; ++k) {
    const std::string name = "run" + std::to_string(k) + ".script";
    qz::test::write_file(dir / name, script);
    text += "run qzhost_toy_answers script " + name + "\n";
  }
  script = {};

  HeapAtEachRun heap;
  std::ostream transcript(&heap);
  qz::host::HostOutputs outputs;
  std::size_t at_open = 0;
  outputs.open = [&](qz::host::HostOutputs& h) {
    at_open = heap_in_use();
    h.transcript = &transcript;
    return true;
  };
  std::ostringstream errors;
  const std::size_t before = heap_in_use();
  int status = qz::host::kHostBadInput;
  {
    qz::host::LoadedScenario loaded;
    status = qz::host::load_scenario(qz::host::read_scenario(text), (dir / "memory.scn").string(), loaded, errors);
    if (status == qz::host::kHostOk) status = qz::host::run_loaded(loaded, outputs, errors);
  }
  fs::remove_all(dir);
  ASSERT_EQ(status, qz::host::kHostOk) << errors.str();
  ASSERT_EQ(heap.samples.size(), kRuns);
  // What the first run holds (its script, the stand-in's copy of it and
  // its record) against what the load held before it and what every later
  // run adds.
  const std::size_t first = heap.samples.front();
  const std::size_t one = first - std::min(at_open, first);
  const std::size_t most = std::max(at_open, *std::max_element(heap.samples.begin(), heap.samples.end()));
  const std::string seen = "in use before the load " + std::to_string(before) + " bytes, when the outputs were opened " +
                           std::to_string(at_open) + ", after the first run " + std::to_string(first) +
                           ", at most " + std::to_string(most);
  EXPECT_GT(one, kSteps * (sizeof(qz::dlm::Wait) + sizeof(qz::dlm::Step))) << "the first run holds its waits and steps; "
                                                                            << seen;
  EXPECT_LT(at_open - std::min(before, at_open), one / 10) << "the checked scripts are held before the runs; " << seen;
  EXPECT_LT(most - first, one / 10) << "a later run holds more than the first; " << seen;
  EXPECT_LT(most - std::min(before, most), one + one / 5) << "the scenario needs more than one run; " << seen;
}

// Run in a fresh process, which does not hold the toy library yet.
TEST_F(HostMemory, TwelveLongRunsFromScriptFilesNeedAboutTheMemoryOfOne) {
  qz::test::in_fresh_process(twelve_long_runs);
}

}  // namespace
