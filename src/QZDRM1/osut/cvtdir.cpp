// A directory fitted to a display width in the host style of its volume;
// counterpart volumes are refused.
// Workload: one call per path shown.
#include "QZDRM1/internal/volumes.h"
#include "qzcfu.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_osut_cvtdir(int volume, const char* directory, int width, char* out) {
  if (qz::drm::counterpart_kind(IDM_idm_vvtbl_vvtype(volume, 0))) return 1;
  return CFU_osut_cvtdir(IDM_idm_vvtbl_vvtype(volume, 0) == 1 ? 2 : 1, directory, width, out);
}
