// Chain offset on a 100,000-element model: a zigzag chain of 25, 50 or 100
// lines among points, run through the offset function's entry (chain
// offset in menu 2): the first line picked, the chain followed from its end,
// the chain offset once by a keyed distance (the model pack included), the
// copies hidden by a confirm and taken back at the end.
//
// Two floors are timed in the same rounds. One plain walk of the header
// array that reads each element's type word ("header_walk") is the least
// any pass over the model costs. But the follow does one full walk of the
// active view per step (the branch check must see the whole view), so the
// work is one walk per line of the chain and one more: the fair floor
// ("chain_walks") is that many plain walks, and its ratio should not
// depend on the chain length.
//
// Workload: one model per chain length, a few rounds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "bench_model.h"
#include "common/model_word.h"
#include "floor.h"
#include "qzdlm.h"
#include "qzfk3.h"
#include "qzincl.h"
#include "qzincl_corner.h"
#include "qzmlt.h"
#include "qzssr.h"
#include "qzvmi1.h"

namespace {

constexpr int kElements = 100000;

// A current and active model of `lines` connected lines and points in one
// view, kElements elements in all; closed at the end of its benchmark.
struct Model {
  int m = 0;                // the model
  int lines = 0;            // lines of the chain
  ElementPointer first{};   // the first line of the chain
  explicit Model(int chain) : lines(chain) {
    m = qz::bench::open_sized_model(kElements + 400, 8 * (kElements + 400) + 64);
    qz::bench::store_header_and_view(m);
    int status = 0;
    ElementPointer e{};
    UNITS.set_real(8, 0.001);
    const std::int32_t line_values[QZ_HEADER_VALUES] = {2, 0, 1};
    for (int k = 0; k < lines; ++k) {
      // From (10k, 10 (k mod 2)) to the next corner of the zigzag; the unit
      // normal to the left of the direction, the start parameter below the end.
      const double x1 = 10.0 * k, y1 = 10.0 * (k % 2), x2 = 10.0 * (k + 1), y2 = 10.0 * ((k + 1) % 2);
      const double len = std::hypot(x2 - x1, y2 - y1), nx = -(y2 - y1) / len, ny = (x2 - x1) / len;
      const double r[5] = {nx, ny, nx * x1 + ny * y1, ny * x1 - nx * y1, ny * x2 - nx * y2};
      C_mgcrt_stoelm(line_values, 5, r, qz::vmi::Word{}, &e, &status);
      if (k == 0) first = e;
    }
    const std::int32_t point_values[QZ_HEADER_VALUES] = {1, 0, 1};
    for (int k = 0; k < kElements - lines - 2; ++k) {
      const double p[2] = {static_cast<double>(k % 1000), 100.0 + static_cast<double>(k / 1000)};
      C_mgcrt_stoelm(point_values, 2, p, qz::vmi::Word{}, &e, &status);
    }
    C_mgqry_update(1);
  }
  ~Model() { C_mltmi_miclos(m); }
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  // One plain walk of the header array: the live slots, by their type word.
  long walk() const {
    long n = 0;
    const qz::ModelSlot* s = MD.slot(m);
    for (std::int32_t h = 1; h < MODEL.word(4); h += 12) n += s->header_block[h - 1] != 0 ? 1 : 0;
    return n;
  }
};

void BM_ChainOffset(benchmark::State& state) {
  const Model built(static_cast<int>(state.range(0)));
  long walked = 0;
  const qz::bench::Floor floors[] = {
      {"header_walk",
       [&] {
         walked = built.walk();
         benchmark::DoNotOptimize(walked);
       }},
      {"chain_walks",
       [&] {
         long n = 0;
         for (int k = 0; k <= built.lines; ++k) {
           n = built.walk();
           benchmark::DoNotOptimize(n);
         }
       }},
  };
  qz::bench::against_floors(
      state,
      [&] {
        qz::dlm::reset();
        qz::display::reset();
        DLM_menu_change(1, 1, 1);
        DLM_menu_change(2, 1, 2);
        namespace dlm = qz::dlm;
        dlm::set_script({dlm::pick(built.first, 5, 5), dlm::indicate(0, 0), dlm::confirm(), dlm::indicate(5, -5),
                         dlm::key("1"), dlm::confirm(), dlm::end()});
      },
      floors,
      [&]() -> std::string {
        C_fkof1_mainof();
        const int chain = OFCM2.word(qz::corner::of2::kChainCount);
        if (chain != built.lines) return "the chain holds " + std::to_string(chain) + " lines";
        if (walked < kElements - 10) return "the floor walked " + std::to_string(walked) + " headers";
        const auto& messages = qz::dlm::shown_messages();
        bool offset = false;
        for (int n : messages) offset = offset || n == 7;
        if (!offset) return "no offset was made";
        return {};
      });
  state.counters["elements"] = kElements;
  state.counters["lines"] = built.lines;
}
BENCHMARK(BM_ChainOffset)->Arg(25)->Arg(50)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
