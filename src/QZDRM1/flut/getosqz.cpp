// Whether a volume is an operating-system-directory volume.
// Workload: one table read per call.
#include "QZDRM1/internal/volumes.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_flut_getosqz(int volume) {
  return qz::drm::family_of(volume) == qz::drm::Family::os_directory ? 1 : 0;
}
