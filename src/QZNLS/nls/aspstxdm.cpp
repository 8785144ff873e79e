// Class test of the dimension-text subtypes.
#include "qznls.h"

QZ_EXTERN_C QZ_API int NLS_code_aspstxdm(int subtype) {
  return (subtype == 11 || subtype == 13 || subtype == 15) ? 11 : 0;
}
