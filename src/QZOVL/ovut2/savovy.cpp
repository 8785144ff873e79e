// Defaults of a new member entry: priority above every member's, the
// installation's overlay colour for the slot, shown and plotted.
#include <algorithm>

#include "QZOVL/internal/ovl_tables.h"
#include "qzclm.h"
#include "qzovl.h"

namespace ovl = qz::ovl;

namespace {
// The first free slot 1 to 200, 0 when none.
int first_free() {
  for (int n = 1; n <= ovl::kMembers; ++n) {
    if (ovl::entry(n).status == ovl::kFree) return n;
  }
  return 0;
}
}  // namespace

QZ_EXTERN_C QZ_API void C_ovut2_savovy(int member) {
  const int n = member == -1 ? first_free() : member;
  if (!ovl::is_member(n)) return;
  FKOVY2.word(qz::ovy2::kCurrentMember) = n;
  int highest = 0;
  const int last = ovl::last_used();
  for (int k = 1; k <= last; ++k) highest = std::max<int>(highest, ovl::entry(k).priority);
  OvMemberEntry& e = ovl::entry(n);
  e.priority = static_cast<std::int16_t>(std::clamp(highest, 1, ovl::kMembers - 1) + 1);
  const int proposed = CLM_mltcl_QueryOverlayColor(n);
  int colour = n % ovl::kMaxColour;
  if (proposed >= 1 && proposed <= ovl::kMaxColour) {
    colour = proposed;
  } else if (colour == 0) {
    colour = ovl::kMaxColour;
  }
  e.colour = static_cast<std::int16_t>(colour);
  e.show = 1;
  e.plot = 1;
  e.spare = 0;
}
