// Reader of the side table of dimension type codes: header halfword 2h + 2
// of a dimension set holds the code it was made with.
//
// Workload: one halfword read per call; called for every dimension at save
// and by the rebuild paths.
#include "common/storage.h"
#include "qzdm.h"
#include "qzmlt.h"

namespace {

bool my_code(int v) { return v == 3015 || v == 3016 || v == 3019 || v == 3020 || v == 3021; }

}  // namespace

QZ_EXTERN_C QZ_API int C_utdim_gt5dimgt(const ElementPointer* element) {
  if (element == nullptr || element->index <= 0) return 0;
  if (C_mltmi_micrnt(element->model) != 0) return 0;
  const int v = qz::store::header_half(2 * static_cast<std::int64_t>(element->index) + 2);
  return my_code(v) ? v : 0;
}
