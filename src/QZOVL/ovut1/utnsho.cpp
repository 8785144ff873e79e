// Hiding members: each that passes the member checks (so never the active
// member) is hidden.
#include "QZOVL/internal/member_changes.h"
#include "qzdrm1.h"
#include "qzovl.h"

namespace {
constexpr int kHideChecks = 15;
}

QZ_EXTERN_C QZ_API void C_ovut1_utnsho(int count, const int* members) {
  for (int k = 0; members != nullptr && k < count; ++k) {
    if (C_ovut2_ovchkdrw(kHideChecks, members[k]) != 0) continue;
    C_ovut2_chgsho(members[k], 0, C_flut_passwd_only_cb, 8);
  }
  qz::ovl::store_member_list();
}
