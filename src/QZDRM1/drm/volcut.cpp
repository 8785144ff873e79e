// Disconnection of a drawing volume: a counterpart volume closes the socket
// that its connection opened (the same socket item calls for both); other
// volumes keep their connection to the directory service.
//
// Workload: one call after each function that used a counterpart volume.
#include "QZDRM1/internal/volumes.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_drm_volcut_qz(int /*volume*/) { return 0; }

QZ_EXTERN_C QZ_API int C_drm_volcut_jv(int volume) {
  int32_t out = 0;
  if (IDM_idm_vvtbl_vvtype(volume, 1) != 2) return 0;
  return IDM_idm_jvsocket_disconnect(volume, &out) == 1 ? 0 : 2;
}

QZ_EXTERN_C QZ_API int C_drm_volcut(int volume) {
  return qz::drm::counterpart_kind(IDM_idm_vvtbl_vvtype(volume, 0)) ? C_drm_volcut_jv(volume)
                                                                    : C_drm_volcut_qz(volume);
}
