// Neighbour search of corner modify on a 100,000-element model: a chamfer
// line between two lines among 99,997 short lines scattered away from it;
// the search walks the lines of the model once and finds both neighbours.
// The floor, timed in the same rounds, is one plain walk of the header
// array that reads each element's type word.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "QZFK3/internal/fkcn1_modify.h"
#include "bench_model.h"
#include "common/model_word.h"
#include "floor.h"
#include "qzincl.h"
#include "qzvmi1.h"

namespace {

constexpr int kElements = 100000;

ElementPointer store_line(double x1, double y1, double x2, double y2) {
  const double len = std::hypot(x2 - x1, y2 - y1), nx = -(y2 - y1) / len, ny = (x2 - x1) / len;
  const double r[5] = {nx, ny, nx * x1 + ny * y1, ny * x1 - nx * y1, ny * x2 - nx * y2};
  const std::int32_t values[QZ_HEADER_VALUES] = {2, 0, 1};
  ElementPointer e{};
  int status = 0;
  C_mgcrt_stoelm(values, 5, r, qz::vmi::Word{}, &e, &status);
  return e;
}

struct Model {
  int m = 0;
  ElementPointer chamfer{}, first{}, second{};
  Model() {
    m = qz::bench::open_sized_model(kElements + 400, 12 * (kElements + 400) + 64);
    qz::bench::store_header_and_view(m);
    UNITS.set_real(8, 0.001);
    for (int k = 0; k < kElements - 3; ++k) {
      const double x = static_cast<double>(k % 1000), y = 100.0 + static_cast<double>(k / 1000);
      store_line(x, y, x + 0.5, y + 0.25);
    }
    first = store_line(10, 0, 20, 0);
    second = store_line(0, 10, 0, 20);
    chamfer = store_line(10, 0, 0, 10);
    C_mgqry_update(1);
  }
};

const Model& model() {
  static const Model built;
  return built;
}

void BM_NeighbourSearch(benchmark::State& state) {
  const Model& built = model();
  long walked = 0;
  qz::bench::against_floor(
      state, "header_walk", [] {},
      [&] {
        long n = 0;
        const qz::ModelSlot* s = MD.slot(built.m);
        for (std::int32_t h = 1; h < MODEL.word(4); h += 12) n += s->header_block[h - 1] != 0 ? 1 : 0;
        walked = n;
        benchmark::DoNotOptimize(walked);
      },
      [&]() -> std::string {
        ElementPointer n1{}, n2{};
        const int r = C_fkcn1_cnchan(2, &built.chamfer, &n1, &n2);
        if (r != 0) return "the search gave " + std::to_string(r);
        if (n1.index != built.first.index || n2.index != built.second.index) return "wrong neighbours";
        if (walked < kElements - 10) return "the floor walked " + std::to_string(walked) + " headers";
        return {};
      });
  state.counters["elements"] = kElements;
}
BENCHMARK(BM_NeighbourSearch)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
