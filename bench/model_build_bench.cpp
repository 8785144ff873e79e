// Building a model through the model-interface stand-in, from a model
// opened with one header slot and 16 data words: 25,000 to 100,000 lines
// stored one by one, and 2,500 to 10,000 sets that share one member (each
// set of that member alone, so that the member's set list takes a back
// link per set). The floor of both is appending the same words (the
// headers, the records and the back links) to two growing word vectors,
// timed in the same rounds. Linear growth shows as a steady time per
// element and a steady ratio across sizes (and in the fitted complexity).
//
// Workload: one fresh model per round, opened and closed outside the clock.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_model.h"
#include "common/model_word.h"
#include "floor.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"

namespace {

constexpr int kHeaderWords = 12;
constexpr int kLineWords = 2 + 10;  // length, owner and five doubles
constexpr int kSetWords = 2 + 2;    // length, owner, count and one member

// A round of the line store takes 5 to 25 ms and its floor 1 to 6 ms, so
// that the shortest run the benchmark library allows is one or two rounds
// whose floor swings by a third: the sizes run for at least this long (four
// rounds of 100,000 lines), so that each ratio is of several rounds' totals.
constexpr double kMinSeconds = 0.05;

// Every round reallocates and frees the arrays (and the floor its vectors).
// The C library serves a block above its mmap threshold fresh from the
// kernel, and that threshold moves with what was freed: the page faults of
// the fresh blocks then swamp some sizes and not others (25,000 lines took
// four times longer than 50,000). A fixed threshold above every block keeps
// all rounds, operation and floor alike, on the heap, and one block larger
// than every round's, touched and freed before the first round, leaves the
// heap's pages mapped for them all: no round pays for fresh pages (the
// floor of 50,000 lines swung from 1.4 to 5.5 ms when its vectors landed on
// pages the heap had not touched yet).
const bool g_heap_only = [] {
  constexpr int kAboveEveryBlock = 1 << 30;
  const bool fixed =
      mallopt(M_MMAP_THRESHOLD, kAboveEveryBlock) == 1 && mallopt(M_TRIM_THRESHOLD, kAboveEveryBlock) == 1;
  constexpr std::size_t kWarmBytes = std::size_t{256} << 20;
  if (void* warm = std::malloc(kWarmBytes)) {
    std::memset(warm, 1, kWarmBytes);
    benchmark::DoNotOptimize(warm);
    std::free(warm);
  }
  return fixed;
}();

// A fresh tiny model per round: the one of the round before is closed, the
// stand-in's logs and work lists forgotten.
struct FreshModel {
  int m = 0;
  ElementPointer member{};  // the shared member of the set benchmark

  void open(bool with_member) {
    close();
    qz::vmi1::reset();
    m = qz::bench::open_sized_model(1, 16);
    qz::bench::store_header_and_view(m);
    if (with_member) {
      const std::int32_t v[QZ_HEADER_VALUES] = {1, 0, 1};
      const double xy[2] = {0.0, 0.0};
      int status = 0;
      C_mgcrt_stoelm(v, 2, xy, qz::vmi::Word{}, &member, &status);
    }
  }
  void close() {
    if (m > 0) C_mltmi_miclos(m);
    m = 0;
  }
  ~FreshModel() { close(); }
};

// The floor: `count` items of `header` header words and `data` data words
// appended to two vectors that start empty.
struct WordFloor {
  std::vector<std::int32_t> header, data;
  void reset() {
    header = {};
    data = {};
  }
  void append(int count, int header_words, int data_words) {
    for (int k = 0; k < count; ++k) {
      for (int w = 0; w < header_words; ++w) header.push_back(k + w);
      for (int w = 0; w < data_words; ++w) data.push_back(k - w);
    }
    benchmark::DoNotOptimize(header.data());
    benchmark::DoNotOptimize(data.data());
    benchmark::ClobberMemory();
  }
};

void report_per_element(benchmark::State& state, double seconds) {
  if (!g_heap_only) state.counters["mmap_threshold_not_fixed"] = 1;
  state.counters["us_per_element"] = 1e6 * seconds / static_cast<double>(state.range(0));
  state.SetComplexityN(state.range(0));
}

void BM_StoreLines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  FreshModel model;
  WordFloor floor;
  const std::int32_t v[QZ_HEADER_VALUES] = {2, 0, 1};
  const double line[5] = {0.0, 1.0, 0.0, 0.0, 10.0};
  const double seconds = qz::bench::against_floor(
      state, "append", [&] { model.open(false); floor.reset(); },
      [&] { floor.append(n, kHeaderWords, kLineWords); },
      [&]() -> std::string {
        for (int k = 0; k < n; ++k) {
          ElementPointer e{};
          int status = 0;
          C_mgcrt_stoelm(v, 5, line, qz::vmi::Word{}, &e, &status);
          if (status != 0) return "line " + std::to_string(k) + " gave status " + std::to_string(status);
        }
        return {};
      });
  report_per_element(state, seconds);
}
BENCHMARK(BM_StoreLines)
    ->Arg(25000)->Arg(50000)->Arg(100000)
    ->MinTime(kMinSeconds)->UseManualTime()->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_SetsSharingAMember(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  FreshModel model;
  WordFloor floor;
  const double seconds = qz::bench::against_floor(
      state, "append", [&] { model.open(true); floor.reset(); },
      [&] { floor.append(n, kHeaderWords, kSetWords + 1); },
      [&]() -> std::string {
        const ElementPointer members[2] = {model.member, {model.m, 0}};
        for (int k = 0; k < n; ++k) {
          ElementPointer set{};
          int status = 0;
          C_mecrt_makset(3012, 0, 1, members, &set, &status);
          if (status != 0) return "set " + std::to_string(k) + " gave status " + std::to_string(status);
        }
        if (C_meqry_qrymem(&model.member) != n) return "the member is not in every set";
        return {};
      });
  report_per_element(state, seconds);
}
BENCHMARK(BM_SetsSharingAMember)
    ->Arg(2500)->Arg(5000)->Arg(10000)
    ->UseManualTime()->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace
