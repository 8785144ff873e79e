// Selection lists on models of 25,000 to 100,000 element slots: walking,
// adding and removing with sparse and dense selections. Each benchmark
// times its floor in the same rounds: for the walk, a scan of the same
// bitmap words that hands every set bit to an empty function through the
// same kind of call as the walk; for adding and removing, setting and
// clearing the same bits in the page directly.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "floor.h"
#include "selection_floor.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzut1.h"

namespace {

// A current and active model of `slots` empty element slots, with the
// selection chain covering them.
struct Model {
  int m = 0;
  int slots = 0;
  explicit Model(int n) : slots(n) {
    m = C_mltmi_miopen(12 * n, 16);
    C_mltmi_micrnt(m);
    C_mltmi_miactv(m);
    MODEL.word(4) = 12 * n + 1;
    MODEL.word(3) = MODEL.word(4);
    MODEL.word(18) = 12 * n;
    C_group_chggpmdl();
  }
  ~Model() {
    MODEL.word(4) = 1;
    C_group_chggpmdl();
    C_mltmi_miclos(m);
  }
  bool ok() const { return m > 0 && GPCOM2.word(0) * qz::GroupBitPage::kSlotsPerPage >= slots; }
};

// Every `step`-th slot selected in the temporary list.
void select_every(int slots, int step) {
  C_group_cltmplst();
  for (int s = 1; s <= slots; s += step) {
    const ElementPointer e{MD.current(), 12 * s - 11};
    C_group_addgpbit(&e);
  }
}

// The bit of slot s in the temporary bitmap of its page, as the lists lay
// them out (bitmap words 800 to 999, most significant bit first).
std::uint32_t* temp_word(int s, std::uint32_t& mask) {
  qz::GroupBitPage* p = &GPLIST;
  for (int page = (s - 1) / qz::GroupBitPage::kSlotsPerPage; page > 0 && p != nullptr; --page) p = p->next;
  const int r = (s - 1) % qz::GroupBitPage::kSlotsPerPage;
  mask = 0x80000000u >> (r % 32);
  return &p->bits[800 + r / 32];
}

// A round walks a sparse selection several times over, so that it lasts
// long enough to time.
void BM_WalkSelection(benchmark::State& state) {
  Model model(static_cast<int>(state.range(0)));
  if (!model.ok()) return state.SkipWithError("no model");
  const int step = static_cast<int>(state.range(1));
  select_every(model.slots, step);
  const int walks = std::max(1, step / 20);
  long walked = 0, scanned = 0;
  qz::bench::against_floor(
      state, "scan_and_call", [] {},
      [&] {
        scanned = 0;
        for (int k = 0; k < walks; ++k) scanned += qz::bench::walk_temporary_bits();
        benchmark::DoNotOptimize(scanned);
      },
      [&]() -> std::string {
        walked = 0;
        for (int k = 0; k < walks; ++k) {
          ElementPointer prev{0, 0}, next{0, 0};
          for (;;) {
            C_group_nxttmp(&prev, &next);
            if (next.index == 0) break;
            ++walked;
            prev = next;
          }
        }
        benchmark::DoNotOptimize(walked);
        if (walked != scanned) return "the walk visited " + std::to_string(walked) + " of " + std::to_string(scanned);
        return {};
      });
  state.counters["members"] = static_cast<double>(walked / walks);
}
BENCHMARK(BM_WalkSelection)
    ->ArgsProduct({{25000, 50000, 100000}, {1, 1000}})
    ->UseManualTime();

// 1,000 elements added to and removed from a selection of every step-th
// slot, one after the other.
void BM_AddAndRemove(benchmark::State& state) {
  Model model(static_cast<int>(state.range(0)));
  if (!model.ok()) return state.SkipWithError("no model");
  select_every(model.slots, static_cast<int>(state.range(1)));
  const int stride = model.slots / 1000;
  qz::bench::against_floor(
      state, "bit_set_clear", [] {},
      [&] {
        for (int s = 2; s <= model.slots; s += stride) {
          std::uint32_t mask = 0;
          std::uint32_t* w = temp_word(s, mask);
          *w |= mask;
          benchmark::ClobberMemory();
          *w &= ~mask;
          benchmark::ClobberMemory();
        }
      },
      [&]() -> std::string {
        for (int s = 2; s <= model.slots; s += stride) {
          const ElementPointer e{MD.current(), 12 * s - 11};
          C_group_addgpbit(&e);
          C_group_delgpbit(&e);
        }
        return {};
      });
}
BENCHMARK(BM_AddAndRemove)
    ->ArgsProduct({{25000, 50000, 100000}, {2, 1000}})
    ->UseManualTime();

// Removing every member of a sparse selection (every 100th slot) in order
// moves the first mark forward by a scan each time; the floor clears the
// same bits directly.
void BM_RemoveAllOfSparse(benchmark::State& state) {
  Model model(static_cast<int>(state.range(0)));
  if (!model.ok()) return state.SkipWithError("no model");
  const int step = static_cast<int>(state.range(1));
  qz::bench::against_floor(
      state, "bit_clear", [&] { select_every(model.slots, step); },
      [&] {
        for (int s = 1; s <= model.slots; s += step) {
          std::uint32_t mask = 0;
          std::uint32_t* w = temp_word(s, mask);
          *w &= ~mask;
          benchmark::ClobberMemory();
        }
      },
      [&]() -> std::string {
        for (int s = 1; s <= model.slots; s += step) {
          const ElementPointer e{MD.current(), 12 * s - 11};
          C_group_delgpbit(&e);
        }
        return GPCOM2.word(16) == 0 ? std::string{} : "members left after removing all";
      });
}
BENCHMARK(BM_RemoveAllOfSparse)
    ->ArgsProduct({{25000, 50000, 100000}, {100}})
    ->UseManualTime();

}  // namespace
