// Overlay-aware drawing call with a callback of its own for the member
// calls of the overlay completion.
//
// Workload: once per drawing called.
#include "QZDRM1/internal/drawing_windows.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_dwgut_dwgcal2(int volume, const char* group, const char* user, const char* name,
                                       int options, QzCallCallback callback, QzCallCallback member_callback,
                                       int32_t* model, int32_t* status) {
  return qz::drm::windows::overlay_call(volume, group, user, name, options, callback, member_callback, model,
                                        status);
}
