// Close of a drawing shown in the drawing-window manager, its overlay
// members with it when the manager holds the overlay drawing.
//
// Workload: once per drawing closed.
#include "QZDRM1/internal/drawing_windows.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_dwgut_dwgclose(int model) {
  qz::drm::windows::close_drawing(qz::drm::windows::Close::window, model);
  return 0;
}
