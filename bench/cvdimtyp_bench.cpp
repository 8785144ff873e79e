// Dimension type conversion at save (mode 1) and load (mode 0) on a
// 100,000-element model with 10,000 dimension sets (each a set, its sub-data
// element and one line; their codes 3015, 3016, 3019, 3020 and 3021 in
// turn), against a plain walk of the header array that reads every
// element's type as the floor.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench_model.h"
#include "floor.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"

namespace {

constexpr int kElements = 100000;
constexpr int kDimensions = 10000;
constexpr int kDataWords = 16 * kElements;
constexpr int kCodes[5] = {3015, 3016, 3019, 3020, 3021};

// A current and active model as a load leaves it: working types 3015 and
// 3016, the specific codes recorded beside the sets.
struct Model {
  int m = 0;
  bool saved = false;  // the sets carry their specific codes
  Model() {
    m = qz::bench::open_sized_model(kElements + 1, kDataWords);
    qz::bench::store_dimensions_and_lines(m, kDimensions, kElements, 1, kCodes);
    saved = true;
    C_utdim_cvdimtyp(0);
    saved = false;
  }
  // Brings the model into the state a conversion of `mode` starts from.
  void ready_for(int mode) {
    if ((mode == 0) == saved) return;
    C_utdim_cvdimtyp(saved ? 0 : 1);
    saved = !saved;
  }
};

Model& model() {
  static Model built;
  return built;
}

long my_walk(int m) {
  long dimensions = 0;
  for (std::int32_t h = 1; h < MODEL.word(4); h += 12) {
    const ElementPointer e{m, h};
    const int t = C_mgqry_getgt(&e);
    dimensions += (t >= 3015 && t <= 3021) ? 1 : 0;
  }
  return dimensions;
}

void BM_ConvertTypes(benchmark::State& state) {
  Model& md = model();
  const int mode = static_cast<int>(state.range(0));
  qz::bench::against_floor(
      state, "convert", [&] { md.ready_for(mode); },
      [&] { benchmark::DoNotOptimize(my_walk(md.m)); },
      [&]() -> std::string {
        C_utdim_cvdimtyp(mode);
        md.saved = mode != 0;
        // The third set (made as 3019), after its two members.
        const ElementPointer third{md.m, 12 * (3 * 2 + 2) + 1};
        const int want = mode == 0 ? 3015 : kCodes[2];
        return C_mgqry_getgt(&third) == want ? "" : "the third set has the wrong type";
      });
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_ConvertTypes)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
