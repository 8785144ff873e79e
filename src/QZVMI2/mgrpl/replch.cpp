// Writing an element's header whole from its ElementHeaderValues, and the
// two entry points kept for callers that do nothing with them. The header
// writer works in the element's own model and marks it changed.
#include "QZVMI2/internal/gate.h"
#include "qzmlt.h"
#include "qzut1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_mgrpl_replch(const ElementPointer* e, int32_t* values) {
  if (e == nullptr || values == nullptr) return;
  const qz::vmi2::ElementModel in_model(e);
  if (!in_model.ok() || C_parts_modelm(e) == 0) return;
  if (values[2] != 0) values[2] = 1;
  C_mgrpl_chggt(e, values[0]);
  C_mgrpl_chgsgt(e, values[1]);
  C_mgrpl_setshob(values[2], e);
  C_mgrpl_chghls(e, values[3]);
  C_mgrpl_chghlw(e, values[4]);
  C_mgrpl_chghcolr(e, values[5]);
  C_mgrpl_chghend1(e, values[6]);
  C_mgrpl_chghend2(e, values[7]);
  C_mltmi_miattr(e->model, 8, 1);
}

QZ_EXTERN_C QZ_API void C_mgrpl_rplchd(void) {}
QZ_EXTERN_C QZ_API void C_mgrpl_rplchh(void) {}
