// Start of a drawing for a pop-up drawing area: pre-call, the start and
// post-call of the drawing-window manager, no area.
//
// Workload: once per drawing started in a pop-up window.
#include "QZDRM1/internal/popup_areas.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_dwgut_popsta_pre(int window_options, int volume, const char* group, const char* user,
                                          const char* name, int options, int call_kind, int32_t* model) {
  return qz::drm::popup::start({window_options, volume, group, user, name, options, call_kind, nullptr, model});
}
