// Fuzz target of the drawing file reader: each input becomes a stored
// drawing of a native volume (and, when asked, its application-data
// records 5001 and 5002), which C_dwio_miload reads. No input may crash,
// hang or touch memory outside a buffer; a refused file must leave no model
// and no storage handle open, a loaded one exactly one model, which passes
// the model checker and, filed again, loads back with the same arrays
// (fuzz_drawings.h).
//
// Input: byte 0 flags (bit 0 the records are stored, bit 1 the configured
// sizes are 64 header and 512 data words, else 4,800 and 20,000), bytes
// 1-2 and 3-4 the lengths of records 5001 and 5002 (little-endian, cut to
// what follows), then the two records' bytes, then the drawing file.
//
// Workload: inputs of a few kilobytes; one load per input, and a filing and
// a load of the copy for a drawing that loads.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_drawings.h"
#include "fuzz_files.h"
#include "qzdrm1.h"
#include "qznet.h"
#include "support/qz_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  qz::fuzz::fresh_drawing_volume((data[0] & 2) ? 64 : 4800, (data[0] & 2) ? 512 : 20000);
  const bool records = (data[0] & 1) != 0;
  std::size_t at = 5;
  const std::size_t l1 = std::min<std::size_t>(data[1] | (data[2] << 8), size - at);
  const std::uint8_t* r1 = data + at;
  at += l1;
  const std::size_t l2 = std::min<std::size_t>(data[3] | (data[4] << 8), size - at);
  const std::uint8_t* r2 = data + at;
  at += l2;
  const std::string dir = "QZHOME/MECH/ALICE/";
  qz::fuzz::write_file(dir + "PART1.QZD", data + at, size - at);
  if (records) {
    qz::fuzz::write_file(dir + "PART1.QZD.R5001", r1, l1);
    qz::fuzz::write_file(dir + "PART1.QZD.R5002", r2, l2);
  }
  std::int32_t model = 0;
  const int r = C_dwio_miload(0, 0, "QZLOCAL", "F:", "MECH", "ALICE", "PART1               ", &model);
  if (qznet::open_handles() != 0) std::abort();
  if (r == 0) {
    if (model <= 0 || MD.open_models() != 1) std::abort();
    qz::fuzz::expect_sound(model, "the loaded drawing");
    if (const std::int32_t copy = qz::fuzz::refile(model, 0, "COPY                ")) C_mltmi_miclos(copy);
    C_mltmi_miclos(model);
    if (MD.open_models() != 0 || qznet::open_handles() != 0) std::abort();
  } else if (model != 0 || MD.open_models() != 0) {
    std::abort();
  }
  return 0;
}
