// The operating-system-directory volume of a host.
// Workload: one call per name or path; the path utility library does the work.
#include "qzcfu.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_osut_getdrv(const char* host) { return CFU_osut_getdrv(host); }
