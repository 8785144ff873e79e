// Fuzz target of the drawing file writer and of the verification that
// reads stored files back: each input becomes a stored drawing of a native
// volume. The stored bytes are verified as they are (0 or 70, never a
// crash); when the reader loads them, the model passes the model checker,
// and filed again (fuzz_drawings.h, refile) and loaded, and filed and
// loaded once more, it comes back each time word for word; no model or
// storage handle may be left behind.
//
// Input: byte 0 flags (bit 0 the filings are compressed), then the drawing
// file.
//
// Workload: inputs of a few kilobytes; up to three loads, two saves and
// three verifications per input.
#include <cstdint>
#include <cstdlib>

#include "fuzz_drawings.h"
#include "fuzz_files.h"
#include "qzdrm1.h"
#include "qznet.h"
#include "support/qz_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qz::fuzz;
  if (size < 1) return 0;
  fresh_drawing_volume(4800, 20000);
  const int compress = data[0] & 1;
  write_file("QZHOME/MECH/ALICE/PART1.QZD", data + 1, size - 1);
  const char* kPart1 = "PART1               ";

  // Whatever the bytes, verification answers 0 or 70 for a model current.
  const int scratch = C_mltmi_miopen(16, 16);
  C_mltmi_micrnt(scratch);
  const int v = C_dwio_verify(0, kHost, kPath, kGroup, kUser, kPart1);
  if (v != 0 && v != 70) std::abort();
  C_mltmi_miclos(scratch);
  if (qznet::open_handles() != 0) std::abort();

  std::int32_t model = 0;
  if (C_dwio_miload(0, 0, kHost, kPath, kGroup, kUser, kPart1, &model) != 0) {
    if (MD.open_models() != 0 || qznet::open_handles() != 0) std::abort();
    return 0;
  }
  expect_sound(model, "the loaded drawing");
  // First generation: the stored drawing as given, repaired by the load;
  // second: a drawing this writer filed, loaded and filed again.
  if (const std::int32_t again = refile(model, compress, "COPY                ")) {
    if (const std::int32_t third = refile(again, compress, "COPY2               ")) C_mltmi_miclos(third);
    C_mltmi_miclos(again);
  }
  if (qznet::open_handles() != 0) std::abort();
  C_mltmi_miclos(model);
  if (MD.open_models() != 0 || qznet::open_handles() != 0) std::abort();
  return 0;
}
