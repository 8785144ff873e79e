// Selection lists on a 100,000-element model: walking, adding and removing
// with sparse and dense selections, against a plain scan of the same bitmap
// words as the floor.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "qzincl.h"
#include "qzmlt.h"
#include "qzut1.h"

namespace {

constexpr int kSlots = 100000;

// A current and active model of kSlots empty element slots, with the
// selection chain covering them.
struct Model {
  int m = 0;
  Model() {
    m = C_mltmi_miopen(12 * kSlots, 16);
    C_mltmi_micrnt(m);
    C_mltmi_miactv(m);
    MODEL.word(4) = 12 * kSlots + 1;
    MODEL.word(3) = MODEL.word(4);
    MODEL.word(18) = 12 * kSlots;
    C_group_chggpmdl();
  }
  ~Model() {
    MODEL.word(4) = 1;
    C_group_chggpmdl();
    C_mltmi_miclos(m);
  }
};

// Every `step`-th slot selected in the temporary list.
void select_every(int step) {
  C_group_cltmplst();
  for (int s = 1; s <= kSlots; s += step) {
    const ElementPointer e{MD.current(), 12 * s - 11};
    C_group_addgpbit(&e);
  }
}

void BM_WalkSelection(benchmark::State& state) {
  Model model;
  select_every(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ElementPointer prev{0, 0}, next{0, 0};
    long n = 0;
    for (;;) {
      C_group_nxttmp(&prev, &next);
      if (next.index == 0) break;
      ++n;
      prev = next;
    }
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_WalkSelection)->Arg(1)->Arg(1000);

// Floor: count every set bit of the same temporary bitmap words directly.
void BM_PlainScanOfTheBitWords(benchmark::State& state) {
  Model model;
  select_every(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    long n = 0;
    for (const qz::GroupBitPage* p = &GPLIST; p != nullptr; p = p->next) {
      for (int i = 800; i < 1000; ++i) {
        for (std::uint32_t w = p->bits[i]; w != 0; w &= w - 1) ++n;
      }
    }
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_PlainScanOfTheBitWords)->Arg(1)->Arg(1000);

void BM_AddAndRemove(benchmark::State& state) {
  Model model;
  select_every(static_cast<int>(state.range(0)));
  int s = 2;
  for (auto _ : state) {
    const ElementPointer e{MD.current(), 12 * s - 11};
    C_group_addgpbit(&e);
    C_group_delgpbit(&e);
    s = s % (kSlots - 1) + 2;
  }
}
BENCHMARK(BM_AddAndRemove)->Arg(2)->Arg(1000);

// Removing members of a sparse selection in order moves the first mark
// forward by a scan each time.
void BM_RemoveAllOfSparse(benchmark::State& state) {
  Model model;
  const int step = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    select_every(step);
    state.ResumeTiming();
    for (int s = 1; s <= kSlots; s += step) {
      const ElementPointer e{MD.current(), 12 * s - 11};
      C_group_delgpbit(&e);
    }
  }
}
BENCHMARK(BM_RemoveAllOfSparse)->Arg(1000)->Iterations(20);

}  // namespace
