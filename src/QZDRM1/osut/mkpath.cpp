// A path of host, directory and file name in a host style.
// Workload: one call per name or path; the path utility library does the work.
#include "qzcfu.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_osut_mkpath(int style, const char* host, const char* directory, const char* name,
                                    char* out) {
  return CFU_osut_mkpath(style, host, directory, name, out);
}
