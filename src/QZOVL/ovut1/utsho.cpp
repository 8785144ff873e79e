// Showing members: each that passes the member checks is shown, and called
// when it is not loaded.
#include "QZOVL/internal/member_changes.h"
#include "QZOVL/internal/ovl_tables.h"
#include "qzdrm1.h"
#include "qzovl.h"

namespace {
constexpr int kShowChecks = 15;
}

QZ_EXTERN_C QZ_API int C_ovut1_utsho(int count, const int* members, int* failed) {
  int none = 0;
  int& out = failed != nullptr ? *failed : none;
  out = 0;
  int last = 0;
  for (int k = 0; members != nullptr && k < count; ++k) {
    if (C_ovut2_ovchkdrw(kShowChecks, members[k]) != 0) continue;
    last = C_ovut2_chgsho(members[k], 1, C_flut_passwd_only_cb, 8);
    if (last != 0) out = 1;
  }
  qz::ovl::store_member_list();
  return last;
}
