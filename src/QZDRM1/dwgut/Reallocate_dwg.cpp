// A drawing area of a pop-up window resized for an open model; a failure
// closes the model and gives back the window data in force on entry.
//
// Workload: once per resize.
#include "QZDRM1/internal/popup_areas.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_dwgut_Reallocate_dwg(int window_options, int window, int area, int value1, int value2,
                                              int model) {
  return qz::drm::popup::allocate(window_options, {window, area, value1, value2}, model, true);
}
