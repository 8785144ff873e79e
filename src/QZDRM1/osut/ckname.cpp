// Validity of a file name in operating-system directories.
// Workload: one call per name or path; the path utility library does the work.
#include "qzcfu.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_osut_ckname(const char* name) { return CFU_osut_ckname(name); }
