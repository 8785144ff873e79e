// Drawing start announced to the drawing-window manager (pre-call and
// post-call), without a page.
//
// Workload: once per drawing started.
#include "QZDRM1/internal/drawing_windows.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_dwgut_dwgstaut(int window_options, int volume, const char* group, const char* user,
                                        const char* name, int options, int32_t* model) {
  using namespace qz::drm::windows;
  Request q{window_options, volume, group, user, name, options, nullptr, nullptr, model, nullptr};
  return run_form(Form::start_post, q);
}
