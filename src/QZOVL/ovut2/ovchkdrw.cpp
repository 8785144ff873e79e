// Checks of a member number before a member command, in a fixed order.
#include "QZOVL/internal/ovl_tables.h"
#include "qzovl.h"

namespace ovl = qz::ovl;

QZ_EXTERN_C QZ_API int C_ovut2_ovchkdrw(int checks, int member) {
  if ((checks & 0x1) != 0 && !ovl::is_member(member)) return 3;
  // The other checks read the member's tables; a number outside them is
  // refused as out of range whichever checks were asked.
  if ((checks & 0x1E) == 0) return 0;
  if (!ovl::is_member(member)) return 3;
  if ((checks & 0x2) != 0 && ovl::model_of(member) == 0 && ovl::entry(member).status == ovl::kFree) return 2;
  if ((checks & 0x4) != 0 && ovl::not_allocated_of(member) != 0 && ovl::load_state_of(member) != ovl::kExists) return 1;
  if ((checks & 0x8) != 0) {
    int active = 0;
    C_ovut2_getact(&active);
    if (active == member) return 4;
  }
  if ((checks & 0x10) != 0 && ovl::load_state_of(member) == ovl::kExists) return 6;
  return 0;
}
