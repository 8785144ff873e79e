// Drawing file writer and reader on models of 10^5, 10^6 and 10^7 array
// words, plain and compressed: the save (conversions, pack, stamps, swap
// and write), the load (read, swap and completion) and the verification
// (one read back), each against writing or reading the same bytes with
// plain file I/O in the same rounds.
//
// Workload: the model is built once per size (lines of 5 doubles, about
// 24 words an element); every round touches every word.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_model.h"
#include "floor.h"
#include "qzdrm1.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qznet.h"
#include "support/scratch_folder.h"
#include "winkrnl.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kName = "BENCH               ";

// A scratch drive B holding the native place MECH / ALICE: a folder in the
// temporary folder (TMPDIR, else /tmp), removed when the program exits.
const fs::path& root() {
  static const fs::path r = [] {
    fs::path p = qz::test::make_scratch_folder("qzdwiobench_");
    fs::create_directories(p / "QZHOME" / "MECH" / "ALICE");
    qzk::DriveConfig d;
    d.letter = 'B';
    d.root = p.string();
    qzk::map_drive(d);
    std::int32_t type = 0;
    std::memcpy(&type, "30\0\0", 4);
    MDINF2.word(1) = type;
    MIMG1.word(1005) = 0;
    MIMG1.word(1006) = 0;
    return p;
  }();
  return r;
}

// An open drawing model of about `words` array words.
int drawing_of(int words) {
  root();
  const int elements = words / 24;
  int32_t m = 0;
  C_dwio_mistart(0, 1, "", "", "", "", kName, &m);
  C_mltmi_micrnt(m);
  C_mltmi_miactv(m);
  qz::bench::store_dimensions_and_lines(m, 0, elements, 1, {});
  return m;
}

int save(int m, int compress) { return C_dwio_misave(0, compress, m, "QZLOCAL", "B:", "MECH", "ALICE", kName); }

std::vector<char> bytes_of(const fs::path& p) {
  std::vector<char> b(fs::file_size(p));
  if (std::FILE* f = std::fopen(p.c_str(), "rb")) {
    if (std::fread(b.data(), 1, b.size(), f) != b.size()) b.clear();
    std::fclose(f);
  }
  return b;
}

// Plain file I/O of the same bytes: write them whole, or read them whole.
void floor_write(const std::vector<char>& bytes) {
  const fs::path p = root() / "floor.bin";
  if (std::FILE* f = std::fopen(p.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  benchmark::DoNotOptimize(bytes.data());
}
void floor_read(std::vector<char>& into, const fs::path& p) {
  if (std::FILE* f = std::fopen(p.c_str(), "rb")) {
    benchmark::DoNotOptimize(std::fread(into.data(), 1, into.size(), f));
    std::fclose(f);
  }
}

// All bytes a store of the drawing holds (file and records).
std::vector<char> stored_bytes() {
  const fs::path f = root() / "QZHOME" / "MECH" / "ALICE" / "BENCH.QZD";
  std::vector<char> all = bytes_of(f);
  for (const char* r : {".R5001", ".R5002"}) {
    const fs::path p = f.string() + r;
    if (fs::exists(p)) {
      const std::vector<char> b = bytes_of(p);
      all.insert(all.end(), b.begin(), b.end());
    }
  }
  return all;
}

void BM_Save(benchmark::State& state) {
  const int m = drawing_of(static_cast<int>(state.range(0)));
  const int compress = static_cast<int>(state.range(1));
  if (save(m, compress) != 0) state.SkipWithError("first save failed");
  const std::vector<char> bytes = stored_bytes();
  qz::bench::against_floor(
      state, "save", [] {}, [&] { floor_write(bytes); },
      [&]() -> std::string { return save(m, compress) == 0 ? "" : "save failed"; });
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
  C_mltmi_miclos(m);
}

void BM_Load(benchmark::State& state) {
  const int m = drawing_of(static_cast<int>(state.range(0)));
  const int compress = static_cast<int>(state.range(1));
  if (save(m, compress) != 0) state.SkipWithError("save failed");
  C_mltmi_miclos(m);
  const fs::path f = root() / "QZHOME" / "MECH" / "ALICE" / "BENCH.QZD";
  std::vector<char> into(stored_bytes().size());
  int32_t loaded = 0;
  qz::bench::against_floor(
      state, "load",
      [&] {
        if (loaded != 0) C_mltmi_miclos(loaded);
        loaded = 0;
      },
      [&] {
        floor_read(into, f);
        if (compress != 0) {
          std::vector<char> r(into.size());
          floor_read(r, f.string() + ".R5001");
          floor_read(r, f.string() + ".R5002");
        }
      },
      [&]() -> std::string {
        return C_dwio_miload(0, 0, "QZLOCAL", "B:", "MECH", "ALICE", kName, &loaded) == 0 ? "" : "load failed";
      });
  if (loaded != 0) C_mltmi_miclos(loaded);
}

void BM_Verify(benchmark::State& state) {
  const int m = drawing_of(static_cast<int>(state.range(0)));
  if (save(m, 0) != 0) state.SkipWithError("save failed");
  C_mltmi_micrnt(m);
  const fs::path f = root() / "QZHOME" / "MECH" / "ALICE" / "BENCH.QZD";
  std::vector<char> into(fs::file_size(f));
  qz::bench::against_floor(
      state, "verify", [] {}, [&] { floor_read(into, f); },
      [&]() -> std::string {
        return C_dwio_verify(0, "QZLOCAL", "B:", "MECH", "ALICE", kName) == 0 ? "" : "verification failed";
      });
  C_mltmi_miclos(m);
}

// A round of 10^6 words takes a few milliseconds, one of 10^7 up to 0.1 s,
// and one round's file I/O, floor and operation alike, swings two- or
// threefold with the file cache of a shared machine: every size runs for
// at least this long, so that its ratio is of several rounds' totals.
constexpr double kMinSeconds = 0.1;

}  // namespace

BENCHMARK(BM_Save)
    ->ArgsProduct({{100000, 1000000, 10000000}, {0, 1}})
    ->MinTime(kMinSeconds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)
    ->ArgsProduct({{100000, 1000000, 10000000}, {0, 1}})
    ->MinTime(kMinSeconds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Verify)
    ->Arg(100000)->Arg(1000000)->Arg(10000000)
    ->MinTime(kMinSeconds)->UseManualTime()->Unit(benchmark::kMillisecond);
