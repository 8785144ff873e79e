// Delete worker: each listed member is deleted; a failure does not stop
// the others, and running out of memory stays the result once it happened.
//
// Workload: one member deletion (and at most one successor load) each.
#include "QZOVL/internal/commands.h"
#include "QZOVL/internal/ovl_tables.h"
#include "qzdrm1.h"
#include "qzincl_ovly.h"
#include "qzovl.h"

namespace ovl = qz::ovl;

QZ_EXTERN_C QZ_API int C_ovut1_utdel(int count, const int* members, int* active_deleted) {
  constexpr int kOutOfMemory = 200;
  constexpr int kFailed = 5;
  int deleted_active = 0, result = 0;
  const int act = ovl::cmd::active_member();
  for (int k = 0; k < count && members != nullptr; ++k) {
    const int m = members[k];
    if (C_ovut2_ovchkdrw(3, m) != 0) continue;
    const int rc = C_ovut2_delmem(m, C_flut_passwd_only_cb, 8);
    if (rc == kOutOfMemory) {
      result = kOutOfMemory;
    } else if (rc != 0) {
      // A later ordinary failure must not hide an earlier lack of memory:
      // the command has to end after it.
      if (result != kOutOfMemory) result = kFailed;
    } else if (m == act) {
      deleted_active = 1;
    }
  }
  if (active_deleted != nullptr) *active_deleted = deleted_active;
  C_ovut2_ovlyput(FKOVY2.word(qz::ovy2::kLastUsed), &ovl::entry(1));
  return result;
}
