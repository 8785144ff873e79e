// Overlay-aware drawing call: the life-cycle call, completed by the overlay
// management when the drawing is an overlay drawing.
//
// Workload: once per drawing called.
#include "QZDRM1/internal/drawing_windows.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_dwgut_dwgcal(int volume, const char* group, const char* user, const char* name,
                                      int options, QzCallCallback callback, int32_t* model, int32_t* status) {
  return qz::drm::windows::overlay_call(volume, group, user, name, options, callback, callback, model, status);
}
