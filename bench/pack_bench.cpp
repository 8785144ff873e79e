// Compaction of a 100,000-element model with 20 % of its elements erased
// (their records free, their slots on the free chain): the data compaction
// against a plain memmove of the live words (the floor), and the header
// compaction for scale.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "qzincl.h"
#include "qzmlt.h"
#include "qzut1.h"
#include "qzvmi2.h"

namespace {

constexpr int kElements = 100000;

// Element k: a point (6-word record), a line (12) or a circle (12) at header
// index 12k + 1; every fifth element erased. Element 0 is the model-header
// element (type 3001) with a 38-word record.
struct Model {
  int m = 0;
  std::vector<std::int32_t> header, data;  // the arrays as built, to start each run from
  std::int64_t live_words = 0;
  std::int32_t free_head = 0;

  Model() {
    header.assign(12 * static_cast<std::size_t>(kElements), 0);
    data.push_back(0);  // data word 0 is unused (1-based)
    std::int32_t free_chain = 12 * kElements + 1;
    for (int k = 0; k < kElements; ++k) {
      const std::int32_t h = 12 * k + 1;
      const int type = k == 0 ? 3001 : (k % 3 == 0 ? 1 : (k % 3 == 1 ? 2 : 3));
      const std::int32_t length = k == 0 ? 38 : (type == 1 ? 6 : 12);
      const auto d = static_cast<std::int32_t>(data.size());
      const bool erased = k != 0 && k % 5 == 0;
      data.push_back(length);
      data.push_back(erased ? 0 : h);
      for (int i = 2; i < length; ++i) data.push_back(k == 0 ? 0 : k + i);
      if (erased) {
        header[static_cast<std::size_t>(h) - 1] = 0;
        header[static_cast<std::size_t>(h) - 1] = free_chain;  // word 0: next free slot
        free_chain = h;
        continue;
      }
      live_words += length;
      std::int32_t* w = &header[static_cast<std::size_t>(h) - 1];
      w[0] = static_cast<std::int32_t>(static_cast<std::uint32_t>(type) << 16);
      w[4] = 1;
      w[7] = d;
    }
    free_head = free_chain;
    m = C_mltmi_miopen(static_cast<int>(header.size()), static_cast<int>(data.size()));
    C_mltmi_micrnt(m);
    C_mltmi_miactv(m);
    restore();
    C_group_chggpmdl();
  }
  ~Model() { C_mltmi_miclos(m); }

  // Puts the arrays and the MODEL ends back as built.
  void restore() {
    qz::ModelSlot& s = *MD.slot(m);
    std::memcpy(s.header_block, header.data(), header.size() * 4);
    std::memcpy(s.data_block, data.data() + 1, (data.size() - 1) * 4);
    MODEL.word(2) = static_cast<std::int32_t>(data.size());
    MODEL.word(3) = free_head;
    MODEL.word(4) = 12 * kElements + 1;
    MODEL.word(18) = static_cast<std::int32_t>(s.header_capacity);
    MODEL.word(19) = static_cast<std::int32_t>(s.data_capacity);
    MODEL.word(30) = static_cast<std::int32_t>(s.header_capacity);
    MODEL.word(31) = static_cast<std::int32_t>(s.data_capacity);
  }
};

Model& model() {
  static Model model;
  return model;
}

void BM_DataCompaction(benchmark::State& state) {
  Model& md = model();
  for (auto _ : state) {
    state.PauseTiming();
    md.restore();
    state.ResumeTiming();
    benchmark::DoNotOptimize(C_mgrpl_pack());
  }
  state.counters["live_words"] = static_cast<double>(md.live_words);
}
BENCHMARK(BM_DataCompaction)->Unit(benchmark::kMillisecond);

// The floor: moving the live words down once, as one block.
void BM_MemmoveLiveWords(benchmark::State& state) {
  Model& md = model();
  std::vector<std::int32_t> buffer(md.data.size() + 64);
  const std::size_t n = static_cast<std::size_t>(md.live_words);
  const std::size_t gap = md.data.size() - 1 - n;
  for (auto _ : state) {
    std::memmove(buffer.data(), buffer.data() + gap, n * 4);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemmoveLiveWords)->Unit(benchmark::kMillisecond);

void BM_HeaderCompaction(benchmark::State& state) {
  Model& md = model();
  for (auto _ : state) {
    state.PauseTiming();
    md.restore();
    state.ResumeTiming();
    int status = -1;
    C_mgrpl_hdpack(2, &status);
    if (status != 0) state.SkipWithError("header compaction failed");
  }
}
BENCHMARK(BM_HeaderCompaction)->Unit(benchmark::kMillisecond);

}  // namespace
