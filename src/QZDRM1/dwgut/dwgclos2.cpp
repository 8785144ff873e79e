// Close of a drawing shown in the drawing-window manager, without the
// overlay step.
//
// Workload: once per drawing closed.
#include "QZDRM1/internal/drawing_windows.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_dwgut_dwgclos2(int model) {
  qz::drm::windows::close_drawing(qz::drm::windows::Close::second, model);
  return 0;
}
