// All twelve privilege values of the logged-in user for one place, for
// drawing filing. Native volumes ask the privilege lookup; a counterpart
// user found on its host has every privilege; operating-system directories
// grant everything without a lookup.
//
// Workload: one call per filing.
#include <algorithm>

#include "QZDRM1/internal/privilege_place.h"
#include "qzdrm1.h"
#include "qznet.h"

QZ_EXTERN_C QZ_API int C_drm_getprv(int volume, const char* group, const char* user, int32_t* values) {
  if (values == nullptr) return 1;
  qz::drm::PrivilegePlace p;
  const int prepared = qz::drm::prepare_place(volume, group, user, 6, -9, p);
  if (prepared != 0) return prepared;
  if (C_drm_volchk(p.check_volume) != 0) return -9;
  switch (p.family) {
    case qz::drm::Family::native:
      return C_rpr_fnprv(p.host.c_str(), p.path.c_str(), p.uid.data(), p.password.data(), p.group.data(),
                         p.name.data(), values);
    case qz::drm::Family::counterpart: {
      const int r = C_rpr_fnusr(p.host.c_str(), p.path.c_str(), p.uid.data(), p.password.data(),
                                p.group.data(), p.name.data());
      if (r == 60) return -2;
      std::fill(values, values + 12, r == 0 ? 2 : 0);
      return r;
    }
    case qz::drm::Family::os_directory:
      std::fill(values, values + 12, 2);
      return 0;
  }
  return 0;
}
