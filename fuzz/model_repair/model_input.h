// The raw-array input of the model-repair fuzz target and the soundness
// test it applies, shared with the generator of its seeds
// (make_model_repair_seeds.cpp), so that a seed is loaded as the target
// loads it.
//
// Input: byte 1 header slots (at most 64), bytes 2-3 data words (at most
// 4,096), then the header words, the data words, and up to three words that
// replace MODEL words 2, 3 and 4 (word 4 folded into a range near the header
// block: the word given, modulo the slots' words plus 64, less 24). Byte 0
// holds the target's flags and is not read here.
//
// Workload: one model of at most 64 slots and 4,096 data words per input.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "fuzz_input.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "support/qz_model.h"

namespace qz::fuzz {

// Opens a model (current and active) holding the input's arrays and ends;
// aborts when no model can be opened.
inline int open_array_model(const std::uint8_t* data, std::size_t size) {
  if (size < 4) std::abort();
  const int slots = std::min<int>(data[1], 64);
  const int words = std::min<int>(data[2] | (data[3] << 8), 4096);
  const int model = C_mltmi_miopen(std::max(12 * slots, 12), std::max(words, 16));
  if (model <= 0 || C_mltmi_micrnt(model) != 0 || C_mltmi_miactv(model) != 0) std::abort();
  qz::ModelSlot& s = *MD.slot(model);
  const std::uint8_t* p = data + 4;
  const std::uint8_t* end = data + size;
  for (int i = 0; i < 12 * slots; ++i) s.header_block[i] = read<std::int32_t>(p, end);
  for (int i = 0; i < words; ++i) s.data_block[i] = read<std::int32_t>(p, end);
  MODEL.word(2) = words + 1;
  MODEL.word(3) = 12 * slots + 1;
  MODEL.word(4) = 12 * slots + 1;
  for (int w : {2, 3, 4}) {
    if (end - p >= 4) MODEL.word(w) = read<std::int32_t>(p, end);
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
  return model;
}

// Whether the model checker finds the model sound. A model whose ends lie
// outside its arrays, or whose live elements name records that run past
// the data array, is not; the checker would say so too, but this walk
// tells it in one pass over the headers.
inline bool sound(int model) {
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

}  // namespace qz::fuzz
