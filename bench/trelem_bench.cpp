// The element transform on sets of 2,500 to 20,000 line members: the set
// moved in place (mode 2, every member transformed and normalised) and a
// transformed copy of it (mode 31: a new set, a copy of every member added
// to it, every copy transformed and normalised). The floor of both is a
// memmove of the set's data words, timed in the same rounds. One memmove
// takes 4 to 15 us for 2,500 members (the data fit the core's cache), and
// one reading of it swings by three times on a shared machine, in spells,
// while the transform takes milliseconds and swings in spells of its own:
// every round times kFloorPasses memmoves in a row from the model as built
// (the reading divided by their number; all but the first find the data in
// the cache, so the floor is a cached copy of the words), and every size
// runs for at least kMinSeconds, hundreds of rounds of the smallest size
// (the shortest run the benchmark library allows is six, whose ratio moved
// by half from one run to the next).
//
// Every round starts from the model as it was built: its header and data
// arrays and MODEL words are put back outside the clock (the copy's records
// would otherwise stay at the data end after a take-back, and the array
// grow round by round), so every round does the same work into arrays of
// the same capacity (reached by one copy made before the first round), and
// the time per member is comparable across sizes and runs.
//
// Workload: one model per size, 30 to 400 rounds (about 6 s in all).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/model_word.h"
#include "floor.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

// A model holding one set (type 3019) of `members` lines.
struct SetModel {
  int m = 0;                       // the model
  ElementPointer set{};            // the set
  std::vector<std::int32_t> copy;  // room for the floor's memmove
  std::string failure;             // why the set-up failed, empty when it did not
  std::vector<std::int32_t> header_words, data_words;  // the arrays as built (up to their ends)
  std::array<std::int32_t, 64> model_words{};          // the MODEL words as built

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
      C_mgcrt_stoelm(v, 5, line, qz::vmi::Word{}, &e, &st);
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
    const qz::ModelSlot& sl = *MD.slot(m);
    header_words.assign(sl.header_block, sl.header_block + (MODEL.word(4) - 1));
    data_words.assign(sl.data_block, sl.data_block + (MODEL.word(2) - 1));
    for (std::size_t k = 0; k < model_words.size(); ++k) model_words[k] = MODEL.word(k);
  }
  ~SetModel() {
    if (m > 0) C_mltmi_miclos(m);
  }

  // Puts the model back as built: the work list closed (the elements a
  // round stored are forgotten with the arrays, not taken out one by one),
  // the arrays as built and the words past their ends zero again, the
  // MODEL words as built with the capacities the arrays have now.
  void restore() {
    C_mgqry_update(1);
    qz::ModelSlot& sl = *MD.slot(m);
    const auto put_back = [](std::int32_t* block, std::size_t used, const std::vector<std::int32_t>& built) {
      std::memcpy(block, built.data(), built.size() * sizeof(std::int32_t));
      if (used > built.size()) std::memset(block + built.size(), 0, (used - built.size()) * sizeof(std::int32_t));
    };
    put_back(sl.header_block, static_cast<std::size_t>(MODEL.word(4) - 1), header_words);
    put_back(sl.data_block, static_cast<std::size_t>(MODEL.word(2) - 1), data_words);
    for (std::size_t k = 0; k < model_words.size(); ++k) MODEL.word(k) = model_words[k];
    MODEL.word(30) = static_cast<std::int32_t>(sl.header_capacity);
    MODEL.word(31) = static_cast<std::int32_t>(sl.data_capacity);
  }

  void floor() {
    std::memmove(copy.data(), MD.slot(m)->data_block, copy.size() * sizeof(std::int32_t));
    benchmark::ClobberMemory();
  }
};

constexpr int kFloorPasses = 32;     // memmoves in one reading of the floor
constexpr double kMinSeconds = 0.5;  // least time of the operation's rounds per size

const double kFrom[5] = {0, 0, 1, 0, 1};
const double kTo[5] = {1, 2, 0.6, 0.8, 1};

std::string transform(int mode, ElementPointer set) {
  ElementPointer result{};
  int status = 0;
  C_mgrpl_trelem(mode, kFrom, kTo, &set, &result, &status);
  if (status != 0) return "the transform (mode " + std::to_string(mode) + ") gave status " + std::to_string(status);
  return {};
}

// Times the transform of `mode` from the model as built in every round.
// A copy must add the same elements every round: the set and one copy of
// each member.
void run(benchmark::State& state, int mode) {
  const int members = static_cast<int>(state.range(0));
  SetModel s(members);
  if (!s.failure.empty()) {
    state.SkipWithError(s.failure.c_str());
    return;
  }
  const bool copies = mode == 31;
  if (copies) {
    // One copy before the rounds grows the arrays to what a copy needs.
    if (std::string failure = transform(mode, s.set); !failure.empty()) {
      state.SkipWithError(failure.c_str());
      return;
    }
    s.restore();
  }
  const std::int32_t built_end = MODEL.word(4);
  const double per_round = qz::bench::against_floor(
      state, "memmove", [&] { s.restore(); }, [&] { s.floor(); },
      [&]() -> std::string {
        std::string failure = transform(mode, s.set);
        const std::int32_t added = (MODEL.word(4) - built_end) / 12;
        if (failure.empty() && copies && added != members + 1)
          failure = "the copy added " + std::to_string(added) + " elements";
        return failure;
      },
      kFloorPasses);
  state.counters["us_per_member"] = 1e6 * per_round / members;
}

void BM_MoveSetInPlace(benchmark::State& state) { run(state, 2); }
void BM_CopySet(benchmark::State& state) { run(state, 31); }

}  // namespace

BENCHMARK(BM_MoveSetInPlace)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)
    ->MinTime(kMinSeconds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopySet)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)
    ->MinTime(kMinSeconds)->UseManualTime()->Unit(benchmark::kMillisecond);
