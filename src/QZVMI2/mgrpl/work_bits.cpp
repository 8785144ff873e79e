// Work bits of the element header: one bit of one element, one bit of every
// element, or every element's whole work word. Work bit b (1 to 32) is the
// bit of value 2 to the power b - 1, bit number 32 - b of the bit setter.
#include "QZVMI2/internal/gate.h"
#include "common/storage.h"
#include "qzincl.h"
#include "qzvmi2.h"

namespace store = qz::store;

QZ_EXTERN_C QZ_API void C_mgrpl_chgworkb(int b, int flag, const ElementPointer* e) {
  qz::vmi2::set_header_bit(qz::vmi2::Gate::Current, e, store::kHwWork, 32 - b, flag);
}

QZ_EXTERN_C QZ_API void C_mgrpl_clrwrkb(int b) {
  // The header end is read at each step: the walk follows the model as it is.
  for (std::int32_t h = 1; h < MODEL.word(4); h += store::kHeaderWords) {
    const ElementPointer e{MD.current(), h};
    C_mgrpl_chgworkb(b, 0, &e);
  }
}

QZ_EXTERN_C QZ_API void C_mgrpl_clrwork(void) {
  for (std::int32_t h = 1; h < MODEL.word(4); h += store::kHeaderWords) {
    store::put_header_word(std::int64_t{h} + store::kHwWork, 0);
  }
}
