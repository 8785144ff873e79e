// Reads the padding count of a vertical text (byte 2 of record word 9).
#include <cstdint>

#include "cptxt_internal.h"
#include "qzut1.h"
#include "qzvmi1.h"

using namespace qz::cptxt;

QZ_EXTERN_C QZ_API int C_cptxt_getvtmax(const ElementPointer* element, int* count) {
  if (element == nullptr || count == nullptr) return 1;
  if (C_mgqry_getgt(element) != kText || C_mgqry_getsgt(element) != kVertical) return 1;
  std::int32_t w = 0;
  if (C_mgqry_retrve_l(element, 1, 9, &w) != 0) return 1;
  *count = static_cast<int>((static_cast<std::uint32_t>(w) >> kPaddingShift) & 0xFF);
  return 0;
}
