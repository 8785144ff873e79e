// Changing a member's priority.
#include "QZOVL/internal/member_changes.h"
#include "qzovl.h"

QZ_EXTERN_C QZ_API int C_ovut1_utprty(int member, int priority) {
  const int r = C_ovut2_chgprty(member, priority);
  // A refused priority leaves the table unchanged, so there is nothing to store.
  if (r == 0) qz::ovl::store_member_list();
  return r;
}
