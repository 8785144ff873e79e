// Drawing call into a page and a window of the drawing-window manager,
// with the restore of the drawing's first saved screen on request.
//
// Workload: once per drawing called.
#include "QZDRM1/internal/drawing_windows.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_dwgut_dwgcalw(int window_options, int volume, const char* group, const char* user,
                                       const char* name, int options, QzCallCallback callback, int32_t* model,
                                       int32_t* status) {
  using namespace qz::drm::windows;
  Request q{window_options, volume, group, user, name, options, callback, nullptr, model, status};
  return run_form(Form::call_window, q);
}
