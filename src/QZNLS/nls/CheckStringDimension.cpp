// Dimension-text test that also counts the single-byte dimension subtype 3.
#include "qznls.h"

QZ_EXTERN_C QZ_API int NLS_code_CheckStringDimension(int subtype) {
  return (subtype == 3 || subtype == 11 || subtype == 13 || subtype == 15) ? 11 : 0;
}
