// Showing a pop-up window for the dialogs of the other libraries: the one
// place through which they show a window, so that a window they could not
// show is reported to them with the pop-up service's own code.
//
// Workload: one call per dialog that opens a window.
#include "qzdrm1.h"
#include "qzpop1.h"

QZ_EXTERN_C QZ_API int C_dwgut_DisplayWindow(int window) { return DLM_pop_DisplayWindow(window); }
