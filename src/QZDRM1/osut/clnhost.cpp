// The host name of a host text.
// Workload: one call per name or path; the path utility library does the work.
#include "qzcfu.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_osut_clnhost(const char* in, char* out) { return CFU_osut_clnhost(in, out); }
