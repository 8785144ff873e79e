// The edit gate of the system: may this element be changed? Every guarded
// writer asks before it writes.
#include "qzincl.h"
#include "qzparts2.h"
#include "qzut1.h"
#include "qzvmi1.h"

namespace {
constexpr int kPartInstance = 3410;
}

QZ_EXTERN_C QZ_API int C_parts_modelm(const ElementPointer* elem) {
  if (elem == nullptr || elem->model != MD.active()) return 0;
  if (C_parts_gtmodelm() != 0) return 1;
  const int view = C_mgqry_getvwptr(elem);
  if (view == 0) return 1;
  if (C_parts_ckpartmd(1, MD.active()) != 0) return view == MODEL.word(27) ? 1 : 0;
  const ElementPointer holder{elem->model, view};
  return C_mgqry_getgt(&holder) == kPartInstance ? 0 : 1;
}
