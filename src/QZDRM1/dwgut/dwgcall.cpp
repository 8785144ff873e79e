// Drawing call into a page of the drawing-window manager, or the plain
// life-cycle call without window option 0x1 (as the overlay members are
// called).
//
// Workload: once per drawing called.
#include "QZDRM1/internal/drawing_windows.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_dwgut_dwgcall(int window_options, int volume, const char* group, const char* user,
                                       const char* name, int options, QzCallCallback callback, int32_t* model,
                                       int32_t* status) {
  using namespace qz::drm::windows;
  if ((window_options & kWindowProtocol) == 0) return C_drm_flcall(volume, group, user, name, options, callback, model);
  Request q{window_options, volume, group, user, name, options, callback, nullptr, model, status};
  return run_form(Form::call_page, q);
}
