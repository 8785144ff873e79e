// Contents pointer of the open part: payload word 28 of the part element.
#include "qzincl.h"
#include "qzparts2.h"
#include "qzut1.h"
#include "qzvmi1.h"

QZ_EXTERN_C QZ_API int C_parts_cntptr(int flags, ElementPointer* out) {
  if (out == nullptr || C_parts_ckpartmd(1, MD.active()) == 0) return 0;
  const bool shown = (flags & 1) != 0 && C_parts_gtcontsh() != 0;
  const bool pickable = (flags & 2) != 0 && C_parts_gtcontpk() != 0;
  if (!shown && !pickable) return 0;
  const ElementPointer part{MD.active(), C_mgqry_getmcurp(MD.active())};
  std::int32_t contents = 0;
  // A part element too short to hold the contents word fills nothing.
  if (C_mgqry_retrve_l(&part, 1, 28, &contents) != 0) return 0;
  *out = {MD.active(), contents};
  return 1;
}
