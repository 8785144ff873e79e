// Element queries of the model-interface stand-in for the text conversion
// (see qzvmi1_nls.h).
#include "qzvmi1_nls.h"

#include <cstdint>

#include "qzincl.h"

namespace {

// Header word h + w of the element, false when it lies outside its model.
bool header_word(const ElementPointer* e, int w, std::int32_t& out) {
  if (e == nullptr) return false;
  const qz::ModelSlot* s = MD.slot(e->model);
  if (s == nullptr || s->header_block == nullptr || e->index < 1) return false;
  // The sum is 64-bit so that an index near the 32-bit maximum cannot wrap round and pass the
  // capacity check.
  const std::int64_t i = std::int64_t{e->index} + w;
  if (i > static_cast<std::int64_t>(s->header_capacity)) return false;
  // Element indices count from 1, the array from 0.
  out = s->header_block[i - 1];
  return true;
}

}  // namespace

extern "C" void C_mgqry_ptrchk(const ElementPointer* element, int* status) {
  if (status == nullptr) return;
  std::int32_t w0 = 0;
  std::int32_t w11 = 0;
  // Indices 1, 13 and 25 pass the step test. Reading words 0 and 11 proves that the whole
  // twelve-word header fits.
  const bool inside = element != nullptr && element->index >= 1 && (element->index - 1) % 12 == 0 &&
                      header_word(element, 0, w0) && header_word(element, 11, w11);
  const int type = static_cast<std::int16_t>((static_cast<std::uint32_t>(w0) >> 16) & 0xFFFF);
  *status = (inside && type != 0) ? 0 : 1;
}

extern "C" int C_mgqry_getsgt(const ElementPointer* element) {
  std::int32_t w = 0;
  if (!header_word(element, 0, w)) return 0;
  // Bits 8 to 15 of word 0: 0x00530200 gives 2. The type sits in the upper half.
  return static_cast<int>((static_cast<std::uint32_t>(w) >> 8) & 0xFF);
}

extern "C" int C_mgqry_gethend1(const ElementPointer* element) {
  std::int32_t w = 0;
  if (!header_word(element, 1, w)) return 0;
  return static_cast<int>((static_cast<std::uint32_t>(w) >> 24) & 0xFF);
}

extern "C" int C_mgqry_getdleng(const ElementPointer* element) {
  std::int32_t d = 0;
  if (!header_word(element, 7, d) || d < 1) return 0;
  // No null check is needed, as header_word has just succeeded through this slot.
  const qz::ModelSlot* s = MD.slot(element->model);
  if (s->data_block == nullptr || d > static_cast<std::int64_t>(s->data_capacity)) return 0;
  const std::int32_t length = s->data_block[d - 1];
  // The length counts two leading words: 10 gives 8, while 2 or less gives 0.
  return length > 2 ? length - 2 : 0;
}
