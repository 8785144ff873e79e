// Replace worker: member n's drawing is replaced (mode 0 a new drawing,
// mode 1 the existing one) and the member list stored.
//
// Workload: one member load.
#include <cstring>

#include "QZOVL/internal/ovl_tables.h"
#include "qzdrm1.h"
#include "qzincl_ovly.h"
#include "qzovl.h"

QZ_EXTERN_C QZ_API int C_ovut1_utrepl(int mode, int member, const char* name) {
  if (name == nullptr) return 6;
  const int rc = C_ovut2_replmem(mode, member, name, C_flut_passwd_only_cb, 8);
  if (rc == 0) C_ovut2_ovlyput(FKOVY2.word(qz::ovy2::kLastUsed), &qz::ovl::entry(1));
  return rc;
}
