// Window to the temporary group on a 100,000-element model whose temporary
// list holds every second element (50,000), run through the window
// function's entry (menu column 4, item 1): the extent of the group, the
// walk that remembers and shows each member highlighted, the fit and the
// walk that puts the highlights back. The floor, timed in the same rounds,
// is a plain walk of the temporary-list bitmap that hands every set bit to
// an empty function, as the group benchmark measures its walks.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench_model.h"
#include "common/model_word.h"
#include "floor.h"
#include "selection_floor.h"
#include "qzdlm.h"
#include "qzdwm.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzssr.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzwn.h"

namespace {

constexpr int kElements = 100000;

// A current and active model of kElements points in one view, every second
// one in the temporary list, the groups in view mode.
struct Model {
  int m = 0;
  int members = 0;
  Model() {
    m = qz::bench::open_sized_model(kElements + 3, 8 * (kElements + 3) + 64);
    const ElementPointer view = qz::bench::store_header_and_view(m);
    int status = 0;
    ElementPointer e{};
    const std::int32_t point_values[QZ_HEADER_VALUES] = {1, 0, 1};
    for (int k = 0; k < kElements; ++k) {
      const double p[2] = {static_cast<double>(k % 1000), static_cast<double>(k / 1000)};
      C_mgcrt_stoelm(point_values, 2, p, qz::vmi::Word{}, &e, &status);
    }
    C_mgqry_update(1);
    C_group_chggpmdl();
    C_group_intcurgp();
    for (int g = 1; g <= 4; ++g) C_group_setgrpmd(1, g);
    for (std::int32_t h = view.index + 12; h < MODEL.word(4); h += 24) {
      const ElementPointer member{m, h};
      C_group_addtmp(&member);
      ++members;
    }
  }
};

const Model& model() {
  static const Model built;
  return built;
}

void BM_WindowToGroup(benchmark::State& state) {
  const Model& built = model();
  long scanned = 0;
  qz::bench::against_floor(
      state, "bitmap_walk",
      [] {
        qz::dlm::reset();
        qz::display::reset();
        qz::dwm::reset();
        DwmModelInfo r = qz::dwm::model_info();
        r.w[70] = MD.current();
        qz::dwm::set_model_info(r);
        qz::dlm::set_script({qz::dlm::menu(4, 1), qz::dlm::end()});
      },
      [&] {
        scanned = qz::bench::walk_temporary_bits();
        benchmark::DoNotOptimize(scanned);
      },
      [&]() -> std::string {
        C_fkwn1_mainwn();
        if (scanned != built.members) return "the floor walked " + std::to_string(scanned) + " members";
        // Each member shown highlighted, then as it was.
        const auto shown = static_cast<long>(qz::display::calls().size());
        if (shown < 2L * built.members) return "only " + std::to_string(shown) + " display calls";
        return {};
      });
  state.counters["members"] = built.members;
}
BENCHMARK(BM_WindowToGroup)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
