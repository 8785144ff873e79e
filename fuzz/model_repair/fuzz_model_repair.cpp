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
// Workload: inputs of a few kilobytes; one model per input.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_drawings.h"
#include "fuzz_input.h"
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

// Whether the model checker finds the model sound. A model whose ends lie
// outside its arrays, or whose live elements name records that run past
// the data array, is not; the checker would say so too, but this walk
// tells it in one pass over the headers.
bool sound(int model) {
  const qz::ModelSlot& s = *MD.slot(model);
  const std::int64_t header_end = MODEL.word(4), data_end = MODEL.word(2);
  if (header_end < 1 || data_end < 1 || header_end - 1 > static_cast<std::int64_t>(s.header_capacity) ||
      data_end - 1 > static_cast<std::int64_t>(s.data_capacity))
    return false;
  for (std::int64_t e = 1; e + 11 < header_end; e += 12) {
    const bool no_item_word = static_cast<std::int16_t>(static_cast<std::uint32_t>(s.header_block[e - 1]) >> 16) == 10821;
    for (int w = no_item_word ? 7 : 6; w <= 9; ++w) {
      const std::int64_t r = s.header_block[e - 1 + w];
      if (r == 0) continue;
      if (r < 1 || r >= data_end || s.data_block[r - 1] < 0 || r + s.data_block[r - 1] > data_end) return false;
    }
  }
  return qz::test::check_loaded_model(model).empty();
}

// The repairs and the compactions on the current model. A model sound
// before a step must be sound after it.
void repair_and_compact(int model, int flags) {
  bool was_sound = sound(model);
  C_merpl_mdlrecvr();
  if (was_sound) qz::fuzz::expect_sound(model, "the repaired model");
  was_sound = sound(model);
  C_merpl_deldmsdt();
  if (was_sound) qz::fuzz::expect_sound(model, "the model without orphaned sub-data");
  was_sound = sound(model);
  C_mgrpl_pack();
  if (was_sound) qz::fuzz::expect_sound(model, "the data-compacted model");
  was_sound = sound(model);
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
  const int slots = std::min<int>(data[1], 64);
  const int words = std::min<int>(data[2] | (data[3] << 8), 4096);
  const int model = C_mltmi_miopen(std::max(12 * slots, 12), std::max(words, 16));
  if (model <= 0 || C_mltmi_micrnt(model) != 0 || C_mltmi_miactv(model) != 0) std::abort();
  qz::ModelSlot& s = *MD.slot(model);
  const std::uint8_t* p = data + 4;
  const std::uint8_t* end = data + size;
  for (int i = 0; i < 12 * slots; ++i) s.header_block[i] = qz::fuzz::read<std::int32_t>(p, end);
  for (int i = 0; i < words; ++i) s.data_block[i] = qz::fuzz::read<std::int32_t>(p, end);
  MODEL.word(2) = words + 1;
  MODEL.word(3) = 12 * slots + 1;
  MODEL.word(4) = 12 * slots + 1;
  for (int w : {2, 3, 4}) {
    if (end - p >= 4) MODEL.word(w) = qz::fuzz::read<std::int32_t>(p, end);
  }
  // The header end stays near the block (it may still be no slot boundary,
  // below 1 or past the block): the walks of the model-interface stand-in
  // run to it, and a header end of millions only makes them slow.
  const std::int32_t span = 12 * slots + 64;
  MODEL.word(4) = static_cast<std::int32_t>(static_cast<std::uint32_t>(MODEL.word(4)) % static_cast<std::uint32_t>(span)) - 24;
  MODEL.word(18) = static_cast<std::int32_t>(s.header_capacity);
  MODEL.word(19) = static_cast<std::int32_t>(s.data_capacity);
  MODEL.word(30) = static_cast<std::int32_t>(s.header_capacity);
  MODEL.word(31) = static_cast<std::int32_t>(s.data_capacity);
  QZPF2.word(46) = (flags & 1) ? -1 : 0;
  MDLCTL.word(0) = (flags & 8) ? 1 : 0;
  if ((flags & 16) != 0) name_symbol_table();
  repair_and_compact(model, flags);
  qz::test::reset_process_state();
  return 0;
}
