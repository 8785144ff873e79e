// Check of the open parameters of an indexed font file set.
#include "QZNLS/nls/ix_internal.h"
#include "qznls.h"

QZ_EXTERN_C QZ_API int NLS_strk_ixcheck(const int* number, const int* kind, const int* sets, const int* mode,
                                        const int* style, const char* directory) {
  return qz::nls::ix::check(number, kind, sets, mode, style, directory);
}
