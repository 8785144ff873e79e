// The element transform on a 10,000-member set: the set moved in place
// (mode 2, every member transformed and normalised) and a transformed copy
// of it (mode 31: a new set, a copy of every member added to it, every copy
// transformed and normalised), against a memmove of the set's data words as
// the floor. The copy is taken back outside the timed part of each round,
// so every round copies into the same model.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

constexpr int kMembers = 10000;

struct SetModel {
  int m = 0;
  ElementPointer set{};
  std::int64_t data_words = 0;
  SetModel() {
    m = C_mltmi_miopen(12, 16);
    C_mltmi_micrnt(m);
    C_mltmi_miactv(m);
    std::vector<ElementPointer> members;
    const std::int32_t v[QZ_HEADER_VALUES] = {2, 0, 1};
    for (int k = 0; k < kMembers; ++k) {
      const double line[5] = {0.0, 1.0, static_cast<double>(k), 0.0, 10.0};
      ElementPointer e{};
      int st = 0;
      C_mgcrt_stoelm(v, 5, line, nullptr, &e, &st);
      members.push_back(e);
    }
    members.push_back({m, 0});
    int st = 0;
    C_mecrt_makset(3019, 0, 1, members.data(), &set, &st);
    data_words = MODEL.word(2) - 1;
    C_mgqry_update(1);
  }
  ~SetModel() { C_mltmi_miclos(m); }
};

void BM_MoveSetInPlace(benchmark::State& state) {
  SetModel s;
  const double from[5] = {0, 0, 1, 0, 1};
  const double to[5] = {1, 2, 0.6, 0.8, 1};
  for (auto _ : state) {
    ElementPointer result{};
    int status = 0;
    C_mgrpl_trelem(2, from, to, &s.set, &result, &status);
    benchmark::DoNotOptimize(status);
  }
  state.SetItemsProcessed(state.iterations() * kMembers);
}

void BM_CopySet(benchmark::State& state) {
  SetModel s;
  const double from[5] = {0, 0, 1, 0, 1};
  const double to[5] = {1, 2, 0.6, 0.8, 1};
  for (auto _ : state) {
    ElementPointer result{};
    int status = 0;
    C_mgrpl_trelem(31, from, to, &s.set, &result, &status);
    benchmark::DoNotOptimize(status);
    state.PauseTiming();
    if (status != 0) state.SkipWithError("copy failed");
    C_mgqry_update(0);  // takes the copy back
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kMembers);
}

void BM_FloorMemmoveSameWords(benchmark::State& state) {
  SetModel s;
  std::vector<std::int32_t> copy(static_cast<std::size_t>(s.data_words));
  const std::int32_t* src = MD.slot(s.m)->data_block;
  for (auto _ : state) {
    std::memmove(copy.data(), src, copy.size() * sizeof(std::int32_t));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kMembers);
}

}  // namespace

BENCHMARK(BM_MoveSetInPlace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopySet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorMemmoveSameWords)->Unit(benchmark::kMicrosecond);
