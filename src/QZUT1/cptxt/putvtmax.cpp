// Writes the padding count of a vertical text into byte 2 of record word 9,
// keeping the rest of the word.
#include <cstdint>

#include "cptxt_internal.h"
#include "qzincl.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

using namespace qz::cptxt;

QZ_EXTERN_C QZ_API int C_cptxt_putvtmax(const ElementPointer* element, int count) {
  if (element == nullptr || count < 1 || count > 4) return 1;
  if (C_mgqry_getgt(element) != kText || C_mgqry_getsgt(element) != kVertical) return 1;
  // The data writer skips an element it may not change; say so instead of
  // answering done.
  if (element->model != MD.active() || C_parts_modelm(element) == 0) return 1;
  std::int32_t w = 0;
  if (C_mgqry_retrve_l(element, 1, 9, &w) != 0) return 1;
  auto u = static_cast<std::uint32_t>(w);
  u = (u & ~(0xFFu << kPaddingShift)) | (static_cast<std::uint32_t>(count) << kPaddingShift);
  w = static_cast<std::int32_t>(u);
  C_mgrpl_replce_l(element, 1, 9, &w);
  return 0;
}
