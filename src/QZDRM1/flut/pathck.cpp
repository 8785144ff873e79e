// Check of a place text the user typed ("A:GRP1,USER01") against the volume
// table and the user's rights; the parts left out keep the given values.
// Workload: one call per place typed into a dialog.
#include <cstring>
#include <string>

#include "qzdrm1.h"
#include "qzidm.h"
#include "qzut2.h"

namespace {
void put(char* out, const char* text, std::size_t max) {
  const std::size_t n = strnlen(text, max);
  std::memcpy(out, text, n);
  out[n] = '\0';
}
}  // namespace

QZ_EXTERN_C QZ_API int C_flut_pathck(char* text, char* volume, char* group, char* user) {
  if (text == nullptr || volume == nullptr || group == nullptr || user == nullptr) return 1;
  int status = 0;
  C_tool2_drmupp(text, static_cast<int>(strnlen(text, 512)), text, &status);
  if (status != 0) return 1;
  char v[2] = {}, g[QZ_FLUT_GROUP_MAX + 1] = {}, u[QZ_FLUT_USER_MAX + 1] = {};
  if (C_flut_exgrpusr(text, v, g, u) != 0) return 1;
  if (v[0] == '\0') put(v, volume, 1);
  if (g[0] == '\0') put(g, group, QZ_FLUT_GROUP_MAX);
  if (u[0] == '\0') put(u, user, QZ_FLUT_USER_MAX);
  const int id = IDM_idm_vvtbl_vvfind(v);
  if (id == 0 || C_drm_volchk(id) != 0) return 1;
  if (C_drm_chkprv1(0, id, g, u) != 0) return 2;
  put(volume, v, 1);
  put(group, g, QZ_FLUT_GROUP_MAX);
  put(user, u, QZ_FLUT_USER_MAX);
  return 0;
}
