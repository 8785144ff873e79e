// Class test of the other-text subtypes.
#include "qznls.h"

QZ_EXTERN_C QZ_API int NLS_code_aspstxiu(int subtype) {
  return (subtype == 20 || subtype == 22 || subtype == 24) ? 20 : 0;
}
