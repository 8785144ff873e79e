// Writes payload word 24 of an element of any open model: the element's
// model is made active and current for the write (the data-record
// replacement admits only the active model's elements and writes the
// current model's arrays), then the models that were active and current
// before are put back.
#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_merpl_stpcaptr(const ElementPointer* element, int value) {
  if (element == nullptr) return;
  const std::int32_t active = MD.active();
  const std::int32_t current = MD.current();
  if (C_mltmi_miactv(element->model) == 0 && C_mltmi_micrnt(element->model) == 0) {
    const std::int32_t word = value;
    C_mgrpl_replce_l(element, 1, 24, &word);
  }
  C_mltmi_miactv(active);
  C_mltmi_micrnt(current);
}
