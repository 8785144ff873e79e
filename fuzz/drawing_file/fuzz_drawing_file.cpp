// Fuzz target of the drawing file reader: each input becomes a stored
// drawing of a native volume (and, when asked, its application-data
// records 5001 and 5002), which C_dwio_miload reads. No input may crash,
// hang or touch memory outside a buffer; a refused file must leave no model
// and no storage handle open, a loaded one exactly one model, which passes
// the model checker and, filed again, loads back with the same arrays
// (fuzz_drawings.h).
//
// Input: a drawing input as fuzz_drawings.h gives it (flags, the lengths
// and bytes of records 5001 and 5002, then the drawing file).
//
// Workload: inputs of a few kilobytes; one load per input, and a filing and
// a load of the copy for a drawing that loads.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_drawings.h"
#include "fuzz_files.h"
#include "qzdrm1.h"
#include "qznet.h"
#include "support/qz_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  std::int32_t model = 0;
  const int r = qz::fuzz::load_drawing_input(data, size, model);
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
