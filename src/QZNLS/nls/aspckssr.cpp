// Display-service check of the language; there is nothing to check.
#include "qznls.h"

QZ_EXTERN_C QZ_API int NLS_code_aspckssr(void) { return 0; }
