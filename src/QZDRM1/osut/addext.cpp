// File name with the configured extension of drawing files added.
// Workload: one call per name or path; the path utility library does the work.
#include "qzcfu.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_osut_addext(const char* name, char* out) {
  const char* extension = C_drm_cfgext_os();
  if (*extension == '\0') return 1;
  return CFU_osut_addext(name, extension, out);
}
