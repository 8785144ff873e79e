// Call of a drawing for a pop-up drawing area: pre-call, the call and
// post-call of the drawing-window manager, no area.
//
// Workload: once per drawing shown in a pop-up window.
#include "QZDRM1/internal/popup_areas.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_dwgut_popcal_pre(int window_options, int volume, const char* group, const char* user,
                                          const char* name, int options, int call_kind, QzCallCallback callback,
                                          int32_t* model) {
  return qz::drm::popup::call({window_options, volume, group, user, name, options, call_kind, callback, model});
}
