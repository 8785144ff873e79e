// Checked access to a loaded model.
#include "QZVMI2/internal/loaded.h"

#include <algorithm>

namespace qz::vmi2::loaded {

// Without a header block the capacity is 0 and the end becomes 1, so slot_ok refuses every index.
std::int64_t header_end() {
  const qz::ModelSlot* s = store::current_slot();
  const std::int64_t cap = (s && s->header_block) ? s->header_capacity : 0;
  return std::clamp<std::int64_t>(MODEL.word(4), 1, cap + 1);
}

std::int64_t data_end() {
  const qz::ModelSlot* s = store::current_slot();
  const std::int64_t cap = (s && s->data_block) ? s->data_capacity : 0;
  return std::clamp<std::int64_t>(MODEL.word(2), 1, cap + 1);
}

bool slot_ok(std::int64_t h) {
  const qz::ModelSlot* s = store::current_slot();
  const std::int64_t cap = (s && s->header_block) ? s->header_capacity : 0;
  // Slots start at 1, 13, 25 and so on, and the last of their 12 words must fit too: slot 13 needs
  // a capacity of at least 24.
  return h >= 1 && h % store::kHeaderWords == 1 && h < header_end() && h + 11 <= cap;
}

bool live(std::int64_t h) { return slot_ok(h) && store::header_word(h + store::kHwData) != 0; }

bool record_ok(std::int64_t d) {
  const std::int64_t end = data_end();
  // The length word may be read only once d is known to lie inside the data.
  if (d < 1 || d >= end) return false;
  const std::int64_t length = store::data_word(d);
  return length >= 2 && length <= end - d;
}

std::int64_t payload_length(std::int64_t h) {
  if (!live(h)) return -1;
  const std::int64_t d = store::header_word(h + store::kHwData);
  return record_ok(d) ? store::data_word(d) - 2 : -1;
}

std::int64_t payload_index(std::int64_t h, std::int64_t i) {
  // A dead element or bad record gives the length -1, which any i from 0 up reaches, so this one
  // test covers those cases as well.
  if (i < 0 || i >= payload_length(h)) return 0;
  return std::int64_t{store::header_word(h + store::kHwData)} + 2 + i;
}

}  // namespace qz::vmi2::loaded
