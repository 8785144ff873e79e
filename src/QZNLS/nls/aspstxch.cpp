// Class test of the plain-text subtypes.
#include "qznls.h"

QZ_EXTERN_C QZ_API int NLS_code_aspstxch(int subtype) {
  return (subtype == 10 || subtype == 12 || subtype == 14) ? 10 : 0;
}
