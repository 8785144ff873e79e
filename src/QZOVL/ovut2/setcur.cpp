// First and last used slots of the member table.
#include "QZOVL/internal/ovl_tables.h"
#include "qzovl.h"

namespace ovl = qz::ovl;

QZ_EXTERN_C QZ_API void C_ovut2_setcur(void) {
  int first = 0;
  int last = 0;
  for (int n = 1; n <= ovl::kMembers; ++n) {
    if (ovl::entry(n).status == ovl::kFree) continue;
    if (first == 0) first = n;
    last = n;
  }
  if (first == 0) return;  // no member: both words stay
  FKOVY2.word(qz::ovy2::kFirstUsed) = first;
  FKOVY2.word(qz::ovy2::kLastUsed) = last;
}
