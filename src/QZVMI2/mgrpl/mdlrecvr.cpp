// Kept entry point of the model repair family: it has nothing left to do.
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API int C_mgrpl_mdlrecvr(void) { return 0; }
