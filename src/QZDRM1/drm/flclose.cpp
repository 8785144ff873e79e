// Drawing close: the model leaves the table of open models.
#include "qzdrm1.h"
#include "qzincl.h"
#include "qzmlt.h"

QZ_EXTERN_C QZ_API int C_drm_flclose(int model) {
  C_mltmi_micrnt(MD.active());
  return C_mltmi_miclos(model) != 0 ? 1 : 0;
}
