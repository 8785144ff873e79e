// Privilege check of an operation that goes from a source place to a target
// place. Between two native volumes one lookup judges both places; any
// other pair is judged by two single checks (C_drm_chkprv1) whose codes are
// told apart for the source and the target.
//
// Workload: exported for the host; one call per operation.
#include "QZDRM1/internal/privilege_place.h"
#include "qzdrm1.h"
#include "qzincl_qzfile.h"
#include "qznet.h"

namespace {

// Both places on native volumes.
int both_native(int operation, int source, const char* sgroup, const char* suser, int target,
                const char* tgroup, const char* tuser) {
  qz::drm::PrivilegePlace s, t;
  if (qz::drm::prepare_place(source, sgroup, suser, 6, -14, s) != 0) return -14;
  if (qz::drm::prepare_place(target, tgroup, tuser, 6, -15, t) != 0) return -15;
  if (qz::qzfile::privilege_volume() != 0) {
    if (C_drm_volchk(s.check_volume) != 0) return -14;
  } else if (C_drm_volchk(source) != 0 || C_drm_volchk(target) != 0) {
    return -14;
  }
  return C_rpr_ckpr2(s.host.c_str(), s.path.c_str(), s.uid.data(), s.password.data(), operation,
                     s.group.data(), s.name.data(), t.host.c_str(), t.path.c_str(), t.group.data(),
                     t.name.data());
}

}  // namespace

QZ_EXTERN_C QZ_API int C_drm_chkprv2(int operation, int source, const char* sgroup, const char* suser,
                                     int target, const char* tgroup, const char* tuser) {
  if (qz::drm::family_of(source) == qz::drm::Family::native &&
      qz::drm::family_of(target) == qz::drm::Family::native)
    return both_native(operation, source, sgroup, suser, target, tgroup, tuser);

  const int skind = (operation == 6 || operation == 7) ? 1 : 4;
  const int s = C_drm_chkprv1(skind, source, sgroup, suser);
  if (s == -9) return -14;
  if (s == -10) return -16;
  if (s != 0) return s;

  const int tkind = (operation == 6 || operation == 8) ? 2 : 3;
  const int t = C_drm_chkprv1(tkind, target, tgroup, tuser);
  if (t == -9) return -15;
  if (t == -10) return -17;
  return t > -4 ? t : t - 5;
}
