// Drawing call announced to the drawing-window manager (pre-call and
// post-call), without a page.
//
// Workload: once per drawing called.
#include "QZDRM1/internal/drawing_windows.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_dwgut_dwgcalut(int window_options, int volume, const char* group, const char* user,
                                        const char* name, int options, QzCallCallback callback, int32_t* model,
                                        int32_t* status) {
  using namespace qz::drm::windows;
  Request q{window_options, volume, group, user, name, options, callback, nullptr, model, status};
  return run_form(Form::call_post, q);
}
