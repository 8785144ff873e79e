// Fuzz target of the drawing file writer and of the verification that
// reads stored files back: each input becomes a stored drawing of a native
// volume. The stored bytes are verified as they are (0 or 70, never a
// crash); when the reader loads them, the model is filed again under
// another name, that file must verify and load again with arrays of the
// same sizes, and filed and loaded once more it must come back word for
// word; no model or storage handle may be left behind.
//
// Input: byte 0 flags (bit 0 the second filing is compressed), then the
// drawing file.
//
// Workload: inputs of a few kilobytes; up to three loads, two saves and
// three verifications per input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_drawings.h"
#include "fuzz_files.h"
#include "qzdrm1.h"
#include "qznet.h"
#include "support/qz_fixture.h"

namespace {

std::vector<std::int32_t> words(int m, int which) {
  const qz::ModelSlot& s = *MD.slot(m);
  const qz::WordBlock<64>& w = *qz::mlt::model_words(m);
  const std::int32_t end = which == 0 ? w.word(4) : w.word(2);
  const std::int32_t* b = which == 0 ? s.header_block : s.data_block;
  return std::vector<std::int32_t>(b, b + (end > 1 ? end - 1 : 0));
}

// A drawing just filed under `name` from model m verifies with m current
// and loads into *loaded; false when either fails.
bool file_and_reload(int m, const char* name, std::int32_t* loaded) {
  C_mltmi_micrnt(m);
  if (C_dwio_verify(0, "QZLOCAL", "F:", "MECH", "ALICE", name) != 0) return false;
  const int reload = C_dwio_miload(0, 0, "QZLOCAL", "F:", "MECH", "ALICE", name, loaded);
  if (reload != 0) std::fprintf(stderr, "reload %d\n", reload);
  return reload == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  qz::fuzz::fresh_drawing_volume(4800, 20000);
  const int compress = data[0] & 1;
  qz::fuzz::write_file("QZHOME/MECH/ALICE/PART1.QZD", data + 1, size - 1);
  const char* kPart1 = "PART1               ";
  const char* kCopy = "COPY                ";
  const char* kCopy2 = "COPY2               ";

  // Whatever the bytes, verification answers 0 or 70 for a model current.
  const int scratch = C_mltmi_miopen(16, 16);
  C_mltmi_micrnt(scratch);
  const int v = C_dwio_verify(0, "QZLOCAL", "F:", "MECH", "ALICE", kPart1);
  if (v != 0 && v != 70) std::abort();
  C_mltmi_miclos(scratch);
  if (qznet::open_handles() != 0) std::abort();

  std::int32_t model = 0;
  if (C_dwio_miload(0, 0, "QZLOCAL", "F:", "MECH", "ALICE", kPart1, &model) != 0) {
    if (MD.open_models() != 0 || qznet::open_handles() != 0) std::abort();
    return 0;
  }
  // First generation: the stored drawing as given, repaired by the load.
  // Its filing must verify and load again with arrays of the same sizes;
  // the repair may still change words of a damaged drawing on that load
  // (the pack can bring another record to the place the repair owns).
  // Second generation: a drawing this writer filed, loaded, filed again,
  // must load back word for word.
  const int saved = C_dwio_misave(0, compress, model, "QZLOCAL", "F:", "MECH", "ALICE", kCopy);
  if (qznet::open_handles() != 0) std::abort();
  if (saved == 0) {
    const std::vector<std::int32_t> header = words(model, 0), body = words(model, 1);
    std::int32_t again = 0;
    if (!file_and_reload(model, kCopy, &again)) std::abort();
    if (words(again, 0).size() != header.size() || words(again, 1).size() != body.size()) std::abort();
    // The second filing may refuse (an array the pack empties is written
    // only compressed); when it files, the reload must match.
    if (C_dwio_misave(0, compress, again, "QZLOCAL", "F:", "MECH", "ALICE", kCopy2) == 0) {
      const std::vector<std::int32_t> header2 = words(again, 0), body2 = words(again, 1);
      std::int32_t third = 0;
      if (!file_and_reload(again, kCopy2, &third)) std::abort();
      if (words(third, 0) != header2 || words(third, 1) != body2) std::abort();
      C_mltmi_miclos(third);
    }
    if (qznet::open_handles() != 0) std::abort();
    C_mltmi_miclos(again);
  }
  C_mltmi_miclos(model);
  if (MD.open_models() != 0 || qznet::open_handles() != 0) std::abort();
  return 0;
}
