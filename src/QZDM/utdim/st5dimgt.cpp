// Writer of the side table of dimension type codes (header halfword 2h + 2
// of the set element), behind the edit gate and the header grow step.
//
// Workload: one halfword write per dimension made, copied or loaded.
#include "common/storage.h"
#include "qzdm.h"
#include "qzmlt.h"
#include "qzut1.h"

QZ_EXTERN_C QZ_API int C_utdim_st5dimgt(const ElementPointer* element, short code) {
  if (element == nullptr || element->index <= 0 || (element->index - 1) % qz::store::kHeaderWords != 0) return 0;
  if (C_parts_modelm(element) == 0) return 0;
  if (C_mltmi_micrnt(element->model) != 0) return 0;
  qz::store::put_header_half(2 * static_cast<std::int64_t>(element->index) + 2, code);
  return 0;
}
