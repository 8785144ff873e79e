// Close of a drawing of a pop-up drawing area: always removed from the
// drawing-window manager, an overlay drawing with its members.
//
// Workload: once per drawing closed.
#include "QZDRM1/internal/drawing_windows.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_dwgut_popclose(int model) {
  qz::drm::windows::close_drawing(qz::drm::windows::Close::pop, model);
  return 0;
}
