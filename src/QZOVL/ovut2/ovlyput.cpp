// Storing the member list into the overlay drawing.
#include "QZOVL/internal/ovl_tables.h"
#include "qzmlt.h"
#include "qzovl.h"

namespace ovl = qz::ovl;

QZ_EXTERN_C QZ_API int C_ovut2_ovlyput(int count, const OvMemberEntry* entries) {
  if (count < 0 || count > ovl::kMembers || (count > 0 && entries == nullptr)) return 1;
  C_mltmi_miactv(ovl::model_of(0));
  const int result = ovl::put_member_list(count, entries);
  // The store needs the overlay drawing active; afterwards the model that C_ovut2_ovactmno reports
  // is made active, which need not be the one active on entry.
  int active = 0;
  C_ovut2_ovactmno(&active);
  C_mltmi_miactv(active);
  return result;
}
