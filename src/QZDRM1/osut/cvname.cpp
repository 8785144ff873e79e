// A text made into a file name of operating-system directories.
// Workload: one call per name or path; the path utility library does the work.
#include "qzcfu.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_osut_cvname(const char* in, char* out) { return CFU_osut_cvname(in, out); }
