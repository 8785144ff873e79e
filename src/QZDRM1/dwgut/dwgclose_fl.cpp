// Close of a drawing after its changed drawings were offered to the
// caller, then its removal from the drawing-window manager.
//
// Workload: once per drawing closed.
#include "QZDRM1/internal/drawing_windows.h"
#include "qzdrm1.h"
#include "qzdwm.h"

QZ_EXTERN_C QZ_API int C_dwgut_dwgclose_fl(int mode, int model, QzCloseCallback callback) {
  using namespace qz::drm::windows;
  const int closed = C_flut_dwgclose(model, callback);
  if (closed == 31 || closed == 500) return 11;
  if (closed != 0) return 4;
  if (mode == 1) DWM_mwh_SetFKFlag(2);
  const int removed = DWM_mwh_DeleteModel(record_of(model));
  if (mode == 1) DWM_mwh_SetFKFlag(1);
  if (removed == 0) return 0;
  return removed == kRemovalRefused ? 3 : 4;
}
