// Making the current member (FKOVY2 word 1) the only active one.
#include "QZOVL/internal/ovl_tables.h"
#include "qzovl.h"

namespace ovl = qz::ovl;

QZ_EXTERN_C QZ_API void C_ovut2_setact(void) {
  const int last = ovl::last_used();
  for (int n = 1; n <= last; ++n) {
    if (ovl::entry(n).status == ovl::kActive) ovl::entry(n).status = ovl::kInactive;
  }
  const int current = FKOVY2.word(qz::ovy2::kCurrentMember);
  if (ovl::is_member(current)) ovl::entry(current).status = ovl::kActive;
}
