// Erases every temporary mark element of the current model (the element
// types 991, 992, 993, 999, 1999, 2999 and 3999), walking the header array.
//
// Workload: one pass over the header array per call.
#include <cstdint>

#include "common/storage.h"
#include "qzincl.h"
#include "qzvmi2.h"

namespace store = qz::store;

namespace {
bool my_mark_type(int t) {
  return t == 991 || t == 992 || t == 993 || t == 999 || t == 1999 || t == 2999 || t == 3999;
}
}  // namespace

QZ_EXTERN_C QZ_API void C_meers_fixsmark(void) {
  for (std::int64_t h = 1; h < MODEL.word(4); h += store::kHeaderWords) {
    if (!my_mark_type(store::element_type(h))) continue;
    const ElementPointer e{MD.current(), static_cast<std::int32_t>(h)};
    int ignored = 0;
    C_mgers_erasee(&e, &ignored);
  }
}
