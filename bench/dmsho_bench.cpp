// Show and no-show of all dimensions on a 100,000-element model with 10,000
// dimension sets (each a set, its sub-data element and one line), against a
// plain walk of the header array that reads every element's type as the
// floor.
#include <benchmark/benchmark.h>

#include <cstdint>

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
    // Arrays sized for the whole model up front, so that building it does
    // not grow them element by element.
    m = C_mltmi_miopen(12 * (kElements + 1), kDataWords);
    C_mltmi_micrnt(m);
    C_mltmi_miactv(m);
    const std::int32_t line_values[QZ_HEADER_VALUES] = {2, 0, 1};
    const std::int32_t sub_values[QZ_HEADER_VALUES] = {3009, 0, 1};
    const double line[5] = {0.0, 1.0, 0.0, 0.0, 10.0};
    const double value[2] = {10.0, 0.0};
    int status = 0;
    for (int k = 0; k < kDimensions; ++k) {
      ElementPointer members[3] = {};
      C_mgcrt_stoelm(sub_values, 2, value, nullptr, &members[0], &status);
      C_mgcrt_stoelm(line_values, 5, line, nullptr, &members[1], &status);
      members[2] = {m, 0};
      ElementPointer set{};
      C_mecrt_makset(3015, 1, 1, members, &set, &status);
    }
    for (int k = 3 * kDimensions; k < kElements; ++k) {
      ElementPointer e{};
      C_mgcrt_stoelm(line_values, 5, line, nullptr, &e, &status);
    }
    C_mgqry_update(1);
  }
};

// One model for every run: google benchmark calls each function several
// times, and the model interface's store slows down once a model number is
// opened again.
const Model& model() {
  static const Model built;
  return built;
}

void BM_ShowAndNoShow(benchmark::State& state) {
  model();
  const int mode = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    qz::dlm::reset();
    qz::dlm::set_script({qz::dlm::end()});
    qz::display::reset();
    state.ResumeTiming();
    int event = 0;
    C_fkdm2_dmsho(mode, &event);
    benchmark::DoNotOptimize(event);
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_ShowAndNoShow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PlainHeaderWalk(benchmark::State& state) {
  const int m = model().m;
  for (auto _ : state) {
    long dimensions = 0;
    for (std::int32_t h = 1; h < MODEL.word(4); h += 12) {
      const ElementPointer e{m, h};
      dimensions += C_mgqry_getgt(&e) == 3015 ? 1 : 0;
    }
    benchmark::DoNotOptimize(dimensions);
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_PlainHeaderWalk)->Unit(benchmark::kMillisecond);

}  // namespace
