// The host of a volume fitted to a display width.
// Workload: one call per name or path; the path utility library does the work.
#include "qzcfu.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_osut_cvthst(int volume, int width, char* out) { return CFU_osut_cvthst(volume, width, out); }
