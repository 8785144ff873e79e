// Compaction of models of 25,000 to 100,000 elements with 20 % of their
// elements erased (their records free, their slots on the free chain): the
// data compaction against a plain memmove of the live words, and the header
// compaction against one pass over the header words that rewrites each
// element's stored data index through a mapping; each floor is timed in the
// same rounds as its operation.
//
// The header compaction does several passes where its floor does one, each
// for a reason of its own:
// - a copy of both arrays, the MODEL block and the cells, so that a refused
//   or failed compaction leaves the model as it was;
// - the work words of the headers cleared and then numbered (the new index
//   of every survivor, the forwarding word of its old slot);
// - a check pass over every survivor, before anything moves: each header
//   index it stores (its view, up and down words, its record's owner word
//   and the indices in its record by type, its additional data, set and
//   attribute lists) must convert, and each record word is marked so that a
//   word named twice fails;
// - the headers move down in runs;
// - a rewrite pass converts the same words through the forwarding words and
//   writes them back through the grow step;
// - the cells, MODEL words and current part follow, then the selection
//   bitmaps and the symbols are set up again for the new indices.
// The floor stands for the move and one rewritten index per element only.
// Profile of the 25,000-element case (perf, release build): the check pass
// about 27 % of the compaction and the rewrite pass 34 % (per element a
// dozen calls of the storage readers and writers, the pointer conversion
// of four words and the marks; the rewrite's header writes are the largest
// single item), the selection bitmaps 19 % (four group bits asked of the
// model interface per element), the copy of the arrays 9 %, clearing the
// work words 3 %, numbering the survivors and moving the headers about 5 %.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "floor.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzut1.h"
#include "qzvmi2.h"

namespace {

// Element k: a point (6-word record), a line (12) or a circle (12) at header
// index 12k + 1; every fifth element erased. Element 0 is the model-header
// element (type 3001) with a 38-word record.
struct Model {
  int elements_ = 0;  // elements of the model
  int m = 0;
  std::vector<std::int32_t> header, data;  // the arrays as built, to start each run from
  std::int64_t live_words = 0;
  std::int32_t free_head = 0;

  explicit Model(int elements) : elements_(elements) {
    header.assign(12 * static_cast<std::size_t>(elements_), 0);
    data.push_back(0);  // data word 0 is unused (1-based)
    std::int32_t free_chain = 12 * elements_ + 1;
    for (int k = 0; k < elements_; ++k) {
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
    MODEL.word(4) = 12 * elements_ + 1;
    MODEL.word(18) = static_cast<std::int32_t>(s.header_capacity);
    MODEL.word(19) = static_cast<std::int32_t>(s.data_capacity);
    MODEL.word(30) = static_cast<std::int32_t>(s.header_capacity);
    MODEL.word(31) = static_cast<std::int32_t>(s.data_capacity);
  }
};

void BM_DataCompaction(benchmark::State& state) {
  Model md(static_cast<int>(state.range(0)));
  std::vector<std::int32_t> buffer(md.data.size() + 64);
  const std::size_t n = static_cast<std::size_t>(md.live_words);
  const std::size_t gap = md.data.size() - 1 - n;
  qz::bench::against_floor(
      state, "memmove", [&] { md.restore(); },
      [&] {
        std::memmove(buffer.data(), buffer.data() + gap, n * 4);
        benchmark::ClobberMemory();
      },
      [&]() -> std::string {
        const int status = C_mgrpl_pack();
        if (status != 0) return "data compaction gave " + std::to_string(status);
        return {};
      });
  state.counters["live_words"] = static_cast<double>(md.live_words);
}
BENCHMARK(BM_DataCompaction)->Arg(25000)->Arg(50000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The header compaction's floor: one pass over the header words that moves
// every live element down over the freed slots and rewrites its stored data
// index through a mapping (data index -> its new place).
void BM_HeaderCompaction(benchmark::State& state) {
  Model md(static_cast<int>(state.range(0)));
  std::vector<std::int32_t> header(md.header.size());
  std::vector<std::int32_t> mapping(md.data.size(), 0);
  for (std::size_t i = 1; i < mapping.size(); ++i) mapping[i] = static_cast<std::int32_t>(i / 2 + 1);
  qz::bench::against_floor(
      state, "header_pass", [&] { md.restore(); header = md.header; },
      [&] {
        std::size_t to = 0;
        for (std::size_t h = 0; h + 12 <= header.size(); h += 12) {
          if (header[h + 7] == 0) continue;  // a freed slot
          std::memmove(&header[to], &header[h], 12 * sizeof(std::int32_t));
          header[to + 7] = mapping[static_cast<std::size_t>(header[to + 7])];
          to += 12;
        }
        benchmark::DoNotOptimize(header.data());
        benchmark::ClobberMemory();
      },
      [&]() -> std::string {
        int status = -1;
        C_mgrpl_hdpack(2, &status);
        if (status != 0) return "header compaction gave " + std::to_string(status);
        return {};
      });
}
BENCHMARK(BM_HeaderCompaction)->Arg(25000)->Arg(50000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
