// Setting the plot flag of members.
#include "QZOVL/internal/member_changes.h"
#include "qzovl.h"

namespace {
// Bits 1, 2 and 4 of C_ovut2_ovchkdrw; bit 8 is left out, so the active member is accepted.
constexpr int kPlotChecks = 7;
}

QZ_EXTERN_C QZ_API void C_ovut1_utplot(int count, const int* members, int plot) {
  for (int k = 0; members != nullptr && k < count; ++k)
    if (C_ovut2_ovchkdrw(kPlotChecks, members[k]) == 0) C_ovut2_chgplot(members[k], plot);
  qz::ovl::store_member_list();
}
