// List refreshes on the counterpart host: its login list and the drawing
// list of one counterpart user.
//
// Workload: on request of the host, one storage call each.
#include <array>

#include "qzdrm1.h"
#include "qznet.h"

namespace {

// The volume must be a counterpart volume of kind 16 and reachable: 0, 60
// or 500; host and path part into the buffers.
int reachable(int volume, std::array<char, QZ_DRM_TEXT_OUT>& host, std::array<char, QZ_DRM_TEXT_OUT>& path) {
  if (C_drm_dcgethv(5, volume, nullptr, nullptr) != 7) return 60;
  const int v = C_drm_volchk(volume);
  if (v == 2) return 60;
  if (v == 1) return 500;
  C_drm_dcgethv(0, volume, host.data(), path.data());
  return 0;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_drmdf_dfplist(int volume) {
  std::array<char, QZ_DRM_TEXT_OUT> host{}, path{};
  if (const int r = reachable(volume, host, path); r != 0) return r;
  return C_rpr_pnew(host.data(), path.data()) != 0 ? 60 : 0;
}

QZ_EXTERN_C QZ_API int C_drmdf_dfdlist(int volume, const char* group, const char* user) {
  std::array<char, QZ_DRM_TEXT_OUT> host{}, path{};
  if (const int r = reachable(volume, host, path); r != 0) return r;
  const int p = C_drm_chkprv1(1, volume, group, user);
  if (p == -10) return 500;
  if (p != 0) return 90;
  return C_dwg_lnew(host.data(), path.data(), group, user) != 0 ? 60 : 0;
}
