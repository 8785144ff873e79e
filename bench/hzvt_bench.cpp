// Rubber-band preview of a horizontal dimension on a 50,000-element model:
// the horizontal command from the dimension menu, 1,000 cursor moves at the
// dimension-line prompt (each builds one preview dimension and the dialogue
// removes the one before with all its members), then the dimension itself.
// The floor stores and takes out as many plain elements per event as a
// preview holds. Counters: the time per event and the growth of the header
// and data arrays over all rounds (the taken-out header slots go onto the
// free chain, so the header array should stay flat; the data array grows by
// each preview's records until it is compacted).
//
// Workload: one run of the command per round; 1,000 preview events each.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench_model.h"
#include "common/model_word.h"
#include "floor.h"
#include "host/run_checks.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

constexpr int kElements = 50000;
constexpr int kEvents = 1000;
constexpr int kDataWords = 16 * kElements;
constexpr int kPreviewElements = 6;  // set, special data, dimension line, two witness lines, text

struct Model {
  int m = 0;
  ElementPointer left{}, right{};
  Model() {
    m = qz::bench::open_sized_model(kElements + 1000, kDataWords);
    qz::bench::store_header_and_view(m);
    constexpr int kNoDimension[1] = {3015};
    qz::bench::store_dimensions_and_lines(m, 0, kElements - 4, 0, kNoDimension);
    const std::int32_t line_values[QZ_HEADER_VALUES] = {2, 0, 1};
    const double l[5] = {1.0, 0.0, 0.0, 0.0, -50.0};   // x = 0, from y = 0 to 50
    const double r[5] = {1.0, 0.0, 30.0, 0.0, -50.0};  // x = 30
    int status = 0;
    C_mgcrt_stoelm(line_values, 5, l, qz::vmi::Word{}, &left, &status);
    C_mgcrt_stoelm(line_values, 5, r, qz::vmi::Word{}, &right, &status);
    C_mgqry_update(1);
    UNITS.set_real(0, 25.4);
    UNITS.set_real(8, 25.4 / 25400.0);
    UNITS.set_real(24, 1.0e-6);
    C_utdim_dminit(1, 0);
    C_utdim_stdimtyp(2);
  }
};

const Model& model() {
  static const Model built;
  return built;
}

qz::dlm::Script script() {
  const Model& md = model();
  qz::dlm::Script s{qz::dlm::menu(1, 1), qz::dlm::pick(md.left, 0.0, 25.0, md.left),
                    qz::dlm::pick(md.right, 30.0, 25.0, md.right)};
  for (int k = 0; k < kEvents; ++k) s.push_back(qz::dlm::move(15.0, 55.0 + 0.01 * k));
  s.push_back(qz::dlm::indicate(15.0, 60.0));
  s.push_back(qz::dlm::end());
  return s;
}

// The dimension sets left by the last run, taken out with their members.
// Taken-out data records stay in the data array until it is compacted (as
// at filing), so it is compacted here, outside the clock, before it nears
// the model's limit.
void take_out_dimensions(int m) {
  for (std::int32_t h = 1; h < MODEL.word(4); h += 12) {
    const ElementPointer e{m, h};
    if (C_mgqry_getgt(&e) == 3015) qz::host::take_out_preview(e);
  }
  C_mgqry_update(1);
  constexpr std::int32_t kCompactAbove = 8000000;
  if (MODEL.word(2) > kCompactAbove) C_mgrpl_pack();
}

void BM_HorizontalPreviewEvents(benchmark::State& state) {
  const Model& md = model();
  qz::dlm::set_preview_remover([](const ElementPointer& e) { qz::host::take_out_preview(e); });
  const qz::dlm::Script moves = script();
  take_out_dimensions(md.m);
  // Growth of the arrays during the command's runs only (the floor grows
  // the data array too).
  long long header_growth = 0, data_growth = 0;
  const std::int32_t line_values[QZ_HEADER_VALUES] = {2, 0, 1};
  const double line[5] = {0.0, 1.0, 60.0, 0.0, 30.0};
  const double per_event = qz::bench::against_floor(
      state, "preview",
      [&] {
        take_out_dimensions(md.m);
        qz::dlm::set_script(moves);
      },
      [&] {
        for (int k = 0; k < kEvents; ++k) {
          ElementPointer e[kPreviewElements] = {};
          int status = 0;
          for (ElementPointer& x : e) C_mgcrt_stoelm(line_values, 5, line, qz::vmi::Word{}, &x, &status);
          for (const ElementPointer& x : e) qz::vmi1::take_out(x);
        }
      },
      [&]() -> std::string {
        const std::int32_t header_before = MODEL.word(4), data_before = MODEL.word(2);
        const int result = C_fkdm2_maindm();
        header_growth += MODEL.word(4) - header_before;
        data_growth += MODEL.word(2) - data_before;
        if (result != 1) return "the entry returned " + std::to_string(result);
        if (qz::dlm::previews().size() < static_cast<std::size_t>(kEvents)) return "fewer previews than moves";
        if (!qz::dlm::preview_left().empty()) return "a preview was not removed";
        qz::dlm::reset();
        qz::dlm::set_preview_remover([](const ElementPointer& e) { qz::host::take_out_preview(e); });
        return {};
      }) / kEvents;
  state.counters["us_per_event"] = 1e6 * per_event;
  const double events = static_cast<double>(state.iterations()) * kEvents;
  state.counters["header_growth_words"] = static_cast<double>(header_growth);
  state.counters["data_words_per_event"] = events > 0 ? static_cast<double>(data_growth) / events : 0.0;
}
BENCHMARK(BM_HorizontalPreviewEvents)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
