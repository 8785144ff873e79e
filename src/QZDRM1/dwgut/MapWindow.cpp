// Window map of a model-information record the caller holds.
//
// Workload: once per window mapped.
#include "QZDRM1/internal/drawing_windows.h"
#include "qzdrm1.h"
#include "qzdwm.h"

QZ_EXTERN_C QZ_API int C_dwgut_MapWindow(DwmModelInfo record) {
  const int code = DWM_mwh_MapWindow(record);
  if (code != 0 && DWM_mwh_GetFKFlag() == 2) DWM_mwh_RestoreData(record.w[qz::drm::windows::kModelWord]);
  return code;
}
