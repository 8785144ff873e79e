// Drawing start into a page of the drawing-window manager, or the plain
// life-cycle start without window option 0x1 (as the overlay members are
// started).
//
// Workload: once per drawing started.
#include "QZDRM1/internal/drawing_windows.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_dwgut_dwgstart(int window_options, int volume, const char* group, const char* user,
                                        const char* name, int options, int32_t* model) {
  using namespace qz::drm::windows;
  if ((window_options & kWindowProtocol) == 0) return C_drm_flstart(volume, group, user, name, options, model);
  Request q{window_options, volume, group, user, name, options, nullptr, nullptr, model, nullptr};
  return run_form(Form::start_page, q);
}
