// File name without the configured extension of drawing files.
// Workload: one call per name or path; the path utility library does the work.
#include "qzcfu.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_osut_delext(const char* name, char* out) {
  const char* extension = C_drm_cfgext_os();
  if (*extension == '\0') return 1;
  return CFU_osut_delext(name, extension, out);
}
