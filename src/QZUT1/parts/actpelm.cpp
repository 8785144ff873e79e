// Does an element belong to the part open in the active model?
#include "qzincl.h"
#include "qzut1.h"
#include "qzvmi1.h"

QZ_EXTERN_C QZ_API int C_parts_actpelm(const ElementPointer* elem) {
  if (C_parts_ckpartmd(1, MD.active()) == 0) return 1;
  if (elem == nullptr || elem->model != MD.active()) return 0;
  return C_mgqry_getmcurp(MD.active()) == C_mgqry_getvwptr(elem) ? 1 : 0;
}
