// The host's memory from run to run: a scenario of twelve runs of 100,000
// scripted steps each, run in process, needs about the memory of its first
// run, since the dialogue stand-in's records of a run go once the run's own
// record is taken. The heap in use is read each time a run's transcript
// begins (the run is over, its record still held): the sanitizer's count
// of allocated bytes in the sanitizer build, mallinfo2 otherwise.
//
// Workload: 1.2 million waits of the test's own answers entry (the toy
// library, which the scenario loads into a fresh process of the test
// program: the host refuses a library its process holds already).
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "qzhost_run.h"
#include "support/qz_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of the bytes its allocator has handed out
// and not taken back (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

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
  std::string text = std::string("load ") + QZHOST_TOY + "\nmodel\nheader\nview\nendmodel\n";
  for (std::size_t k = 0; k < kRuns; ++k) text += "run qzhost_toy_answers\nendrun\n";
  std::ostringstream errors;
  qz::host::LoadedScenario loaded;
  ASSERT_EQ(qz::host::load_scenario(qz::host::read_scenario(text), "memory.scn", loaded, errors), qz::host::kHostOk)
      << errors.str();
  // Each run confirms kSteps - 1 times and ends.
  qz::dlm::Script script(kSteps - 1, qz::dlm::confirm());
  script.push_back(qz::dlm::end());
  for (auto& s : loaded.scripts) s = script;
  script = {};

  HeapAtEachRun heap;
  std::ostream transcript(&heap);
  qz::host::HostOutputs outputs;
  outputs.transcript = &transcript;
  const std::size_t before = heap_in_use();
  ASSERT_EQ(qz::host::run_loaded(loaded, outputs, errors), qz::host::kHostOk) << errors.str();
  ASSERT_EQ(heap.samples.size(), kRuns);
  // The first run's record and what the run left (its played script)
  // against what every later run adds to it.
  const std::size_t one = heap.samples.front() - std::min(before, heap.samples.front());
  const std::size_t most = *std::max_element(heap.samples.begin(), heap.samples.end());
  EXPECT_GT(one, kSteps * sizeof(qz::dlm::Wait)) << "the first run's record holds its waits";
  EXPECT_LT(most - heap.samples.front(), one / 10)
      << "in use before the runs " << before << " bytes, after the first " << heap.samples.front() << ", at most "
      << most;
}

// Run in a fresh process, which does not hold the toy library yet.
TEST_F(HostMemory, TwelveLongRunsNeedAboutTheMemoryOfOne) { qz::test::in_fresh_process(twelve_long_runs); }

}  // namespace
