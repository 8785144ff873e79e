// Fuzz target of the model repair after load and of the compactions before
// filing: each input becomes the header and data arrays of an open model
// (and its MODEL ends), which then goes through the repairs, the removal of
// orphaned sub-data, the data compaction and the header compaction; or
// the model is a drawing the drawing reader loaded, before its filing.
// None may crash, hang or touch memory outside the arrays; a header
// compaction that fails must leave both arrays and MODEL as they were; and
// a model that passes the model checker of the tests (a loaded drawing
// always does) still passes it after each step.
//
// Input: byte 0 flags (bit 5: the rest is a drawing input as
// fuzz_drawings.h gives it, and bits 1-2 and 4 below apply; else
// bit 0 tolerant mode, bits 1-2 the header compaction
// mode 2 / 1 / 0, bit 3 filing with erase, bit 4 symbol clean-up: SYDTA
// names the symbol table the model-header record names), byte 1 header slots (at most
// 64), bytes 2-3 data words (at most 4,096), then the header words, the
// data words, and up to three words that replace MODEL words 2, 3 and 4
// (word 4 folded into a range near the header block).
//
// Seeds: fuzz/make_model_repair_seeds.cpp writes those of the compaction's
// boundary layouts.
//
// Workload: inputs of a few kilobytes; one model per input.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_drawings.h"
#include "fuzz_input.h"
#include "model_input.h"
#include "qzvmi2.h"
#include "support/qz_fixture.h"
#include "support/qz_model.h"

namespace {

std::vector<std::int32_t> snapshot(const qz::ModelSlot& s) {
  std::vector<std::int32_t> v(MODEL.w, MODEL.w + 64);
  v.insert(v.end(), s.header_block, s.header_block + s.header_capacity);
  v.insert(v.end(), s.data_block, s.data_block + s.data_capacity);
  return v;
}

// The repairs and the compactions on the current model. A model sound
// before a step must be sound after it.
void repair_and_compact(int model, int flags) {
  bool was_sound = qz::fuzz::sound(model);
  C_merpl_mdlrecvr();
  if (was_sound) qz::fuzz::expect_sound(model, "the repaired model");
  was_sound = qz::fuzz::sound(model);
  C_merpl_deldmsdt();
  if (was_sound) qz::fuzz::expect_sound(model, "the model without orphaned sub-data");
  was_sound = qz::fuzz::sound(model);
  C_mgrpl_pack();
  if (was_sound) qz::fuzz::expect_sound(model, "the data-compacted model");
  was_sound = qz::fuzz::sound(model);
  const int modes[] = {2, 1, 0, 2};
  const auto before = snapshot(*MD.slot(model));
  int status = -1;
  C_mgrpl_hdpack(modes[(flags >> 1) & 3], &status);
  if (status != 0 && snapshot(*MD.slot(model)) != before) qz::fuzz::finding("a refused header compaction changed the model");
  if (was_sound) qz::fuzz::expect_sound(model, "the header-compacted model");
}

// SYDTA names the symbol table that the model-header record names.
void name_symbol_table() {
  ElementPointer symbols{};
  if (C_meqry_getmdlh(3004, &symbols) == 0) {
    SYDTA.word(16) = symbols.index;
    SYDTA.word(1) = C_mgqry_getdleng(&symbols) / 4;
    SYDTA.word(3) = SYDTA.word(1) + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  qz::test::reset_process_state();
  const int flags = data[0];
  if ((flags & 0x20) != 0) {
    std::int32_t model = 0;
    if (qz::fuzz::load_drawing_input(data + 1, size - 1, model) != 0) return 0;
    if (C_mltmi_micrnt(model) != 0 || C_mltmi_miactv(model) != 0) std::abort();
    MDLCTL.word(0) = (flags & 8) ? 1 : 0;
    if ((flags & 16) != 0) name_symbol_table();
    qz::fuzz::expect_sound(model, "the loaded drawing");
    repair_and_compact(model, flags);
    qz::test::reset_process_state();
    return 0;
  }
  const int model = qz::fuzz::open_array_model(data, size);
  QZPF2.word(46) = (flags & 1) ? -1 : 0;
  MDLCTL.word(0) = (flags & 8) ? 1 : 0;
  if ((flags & 16) != 0) name_symbol_table();
  repair_and_compact(model, flags);
  qz::test::reset_process_state();
  return 0;
}
