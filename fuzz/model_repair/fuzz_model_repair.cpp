// Fuzz target of the model repair after load and of the compactions before
// filing: each input becomes the header and data arrays of an open model
// (and its MODEL ends), which then goes through the repairs, the removal of
// orphaned sub-data, the data compaction and the header compaction. None
// may crash, hang or touch memory outside the arrays; and a header
// compaction that fails must leave both arrays and MODEL as they were.
//
// Input: byte 0 flags (bit 0 tolerant mode, bits 1-2 the header compaction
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

#include "fuzz_input.h"
#include "qzvmi2.h"
#include "support/qz_fixture.h"

namespace {

std::vector<std::int32_t> snapshot(const qz::ModelSlot& s) {
  std::vector<std::int32_t> v(MODEL.w, MODEL.w + 64);
  v.insert(v.end(), s.header_block, s.header_block + s.header_capacity);
  v.insert(v.end(), s.data_block, s.data_block + s.data_capacity);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  qz::test::reset_process_state();
  const int flags = data[0];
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
  if ((flags & 16) != 0) {
    ElementPointer symbols{};
    if (C_meqry_getmdlh(3004, &symbols) == 0) {
      SYDTA.word(16) = symbols.index;
      SYDTA.word(1) = C_mgqry_getdleng(&symbols) / 4;
      SYDTA.word(3) = SYDTA.word(1) + 1;
    }
  }

  C_merpl_mdlrecvr();
  C_merpl_deldmsdt();
  C_mgrpl_pack();
  const int modes[] = {2, 1, 0, 2};
  const auto before = snapshot(*MD.slot(model));
  int status = -1;
  C_mgrpl_hdpack(modes[(flags >> 1) & 3], &status);
  if (status != 0 && snapshot(*MD.slot(model)) != before) std::abort();  // all or nothing
  qz::test::reset_process_state();
  return 0;
}
