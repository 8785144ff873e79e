// A drawing area of a pop-up window allocated for an open model; a failure
// closes the model.
//
// Workload: once per area.
#include "QZDRM1/internal/popup_areas.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_dwgut_allocate_dwg(int window_options, int window, int area, int value1, int value2,
                                            int model) {
  return qz::drm::popup::allocate(window_options, {window, area, value1, value2}, model, false);
}
