// Close of the temporary drawing: out of the drawing-window manager and
// out of the table of open models; the current model is left alone.
//
// Workload: once per temporary drawing.
#include "QZDRM1/internal/drawing_windows.h"
#include "qzdrm1.h"
#include "qzdwm.h"
#include "qzmlt.h"

QZ_EXTERN_C QZ_API int C_dwgut_tempdraw_close(int model) {
  DWM_mwh_DeleteModel(qz::drm::windows::record_of(model));
  C_mltmi_miclos(model);
  return 0;
}
