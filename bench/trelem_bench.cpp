// The element transform on sets of 2,500 to 20,000 line members: the set
// moved in place (mode 2, every member transformed and normalised) and a
// transformed copy of it (mode 31: a new set, a copy of every member added
// to it, every copy transformed and normalised). The floor of both is a
// memmove of the set's data words, timed in the same rounds. The copy is
// taken back outside the clock before each round, so every round copies
// into the same model; growth shows in the time per member across sizes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "floor.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

// A model holding one set (type 3019) of `members` lines.
struct SetModel {
  int m = 0;
  ElementPointer set{};
  std::vector<std::int32_t> copy;  // room for the floor's memmove
  std::string failure;             // why the set-up failed, empty when it did not

  explicit SetModel(int members) {
    m = C_mltmi_miopen(12, 16);
    if (m <= 0 || C_mltmi_micrnt(m) != 0 || C_mltmi_miactv(m) != 0) {
      failure = "no model";
      return;
    }
    std::vector<ElementPointer> list;
    const std::int32_t v[QZ_HEADER_VALUES] = {2, 0, 1};
    for (int k = 0; k < members; ++k) {
      const double line[5] = {0.0, 1.0, static_cast<double>(k), 0.0, 10.0};
      ElementPointer e{};
      int st = 0;
      C_mgcrt_stoelm(v, 5, line, nullptr, &e, &st);
      if (st != 0) {
        failure = "storing member " + std::to_string(k) + " gave status " + std::to_string(st);
        return;
      }
      list.push_back(e);
    }
    list.push_back({m, 0});
    int st = 0;
    C_mecrt_makset(3019, 0, 1, list.data(), &set, &st);
    if (st != 0) {
      failure = "making the set of " + std::to_string(members) + " members gave status " + std::to_string(st);
      return;
    }
    copy.resize(static_cast<std::size_t>(MODEL.word(2) - 1));
    C_mgqry_update(1);
  }
  ~SetModel() {
    if (m > 0) C_mltmi_miclos(m);
  }

  void floor() {
    std::memmove(copy.data(), MD.slot(m)->data_block, copy.size() * sizeof(std::int32_t));
    benchmark::ClobberMemory();
  }
};

const double kFrom[5] = {0, 0, 1, 0, 1};
const double kTo[5] = {1, 2, 0.6, 0.8, 1};

std::string transform(int mode, ElementPointer set) {
  ElementPointer result{};
  int status = 0;
  C_mgrpl_trelem(mode, kFrom, kTo, &set, &result, &status);
  if (status != 0) return "the transform (mode " + std::to_string(mode) + ") gave status " + std::to_string(status);
  return {};
}

void run(benchmark::State& state, int mode, bool take_back) {
  const int members = static_cast<int>(state.range(0));
  SetModel s(members);
  if (!s.failure.empty()) {
    state.SkipWithError(s.failure.c_str());
    return;
  }
  const double per_round = qz::bench::against_floor(
      state, "memmove", [&] { if (take_back) C_mgqry_update(0); }, [&] { s.floor(); },
      [&] { return transform(mode, s.set); });
  state.counters["us_per_member"] = 1e6 * per_round / members;
}

void BM_MoveSetInPlace(benchmark::State& state) { run(state, 2, false); }
void BM_CopySet(benchmark::State& state) { run(state, 31, true); }

}  // namespace

BENCHMARK(BM_MoveSetInPlace)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopySet)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
