// Frees a drawing area of a pop-up window; nothing is reported or closed.
//
// Workload: once per area.
#include "qzdrm1.h"
#include "qzpop1.h"

QZ_EXTERN_C QZ_API int C_dwgut_FreeDrawArea(int window, int area) {
  return DLM_pop_FreeDrawArea(window, area) == 0 ? 0 : 200;
}
