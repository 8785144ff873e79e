// Drawing start into a page and a window of the drawing-window manager.
//
// Workload: once per drawing started.
#include "QZDRM1/internal/drawing_windows.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_dwgut_dwgstaw(int window_options, int volume, const char* group, const char* user,
                                       const char* name, int options, int32_t* model) {
  using namespace qz::drm::windows;
  Request q{window_options, volume, group, user, name, options, nullptr, nullptr, model, nullptr};
  return run_form(Form::start_window, q);
}
