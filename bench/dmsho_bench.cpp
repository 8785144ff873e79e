// Show and no-show of all dimensions on a 100,000-element model with 10,000
// dimension sets (each a set, its sub-data element and one line), against a
// plain walk of the header array that reads every element's type as the
// floor, timed in the same rounds (show_ratio).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench_model.h"
#include "floor.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzssr.h"
#include "qzvmi1.h"

namespace {

constexpr int kElements = 100000;
constexpr int kDimensions = 10000;
constexpr int kDataWords = 16 * kElements;  // records, set lists and member lists

// A current and active model: kDimensions dimension sets of three elements
// each, then plain lines up to kElements.
struct Model {
  int m = 0;
  Model() {
    m = qz::bench::open_sized_model(kElements + 1, kDataWords);
    constexpr int kDimensionType[1] = {3015};
    qz::bench::store_dimensions_and_lines(m, kDimensions, kElements, 0, kDimensionType);
  }
};

// One model for every run: google benchmark calls each function several
// times, and the model interface's store slows down once a model number is
// opened again.
const Model& model() {
  static const Model built;
  return built;
}

// The plain walk of the header array: every element's type read once.
long walk_headers(int m) {
  long dimensions = 0;
  for (std::int32_t h = 1; h < MODEL.word(4); h += 12) {
    const ElementPointer e{m, h};
    dimensions += C_mgqry_getgt(&e) == 3015 ? 1 : 0;
  }
  return dimensions;
}

// Show (0) or no-show (1) of every dimension, against the header walk timed
// in the same rounds.
void BM_ShowAndNoShow(benchmark::State& state) {
  const int m = model().m;
  const int mode = static_cast<int>(state.range(0));
  long walked = 0;
  qz::bench::against_floor(
      state, "show",
      [] {
        qz::dlm::reset();
        qz::dlm::set_script({qz::dlm::end()});
        qz::display::reset();
      },
      [&] {
        walked = walk_headers(m);
        benchmark::DoNotOptimize(walked);
      },
      [&]() -> std::string {
        if (walked != kDimensions) return "the floor found " + std::to_string(walked) + " dimensions";
        int event = 0;
        C_fkdm2_dmsho(mode, &event);
        benchmark::DoNotOptimize(event);
        return {};
      });
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_ShowAndNoShow)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
