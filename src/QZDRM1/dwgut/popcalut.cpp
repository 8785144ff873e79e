// Call of a drawing into an area of a pop-up window: the drawing announced
// to the drawing-window manager, the area allocated.
//
// Workload: once per drawing shown in a pop-up window.
#include "QZDRM1/internal/popup_areas.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_dwgut_popcalut(int window_options, int volume, const char* group, const char* user,
                                        const char* name, int options, int call_kind, int window, int area,
                                        int value1, int value2, QzCallCallback callback, int32_t* model) {
  return qz::drm::popup::with_area(true, {window_options, volume, group, user, name, options, call_kind, callback, model},
                                   {window, area, value1, value2}, false);
}
