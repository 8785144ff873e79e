// A copy of an open model posted to the drawing-window manager as a pop-up
// drawing of its own, with the source model's window data.
//
// Workload: once per copy; the copy is as large as the source model.
#include "QZDRM1/internal/drawing_windows.h"
#include "QZDRM1/internal/popup_areas.h"
#include "qzdrm1.h"
#include "qzdwm.h"
#include "qzmlt.h"
#include "qzut3.h"

QZ_EXTERN_C QZ_API int C_dwgut_mdlcopy_pre(int window_options, int source, int32_t* copy) {
  using namespace qz::drm::windows;
  if (copy == nullptr) return kManagerFailed;
  *copy = 0;
  DwmModelInfo record{};
  DWM_mwh_QueryModelInfo(&record);
  const int window_model = record.w[kModelWord];
  int code = DWM_mwh_SaveData(window_model);
  if (code != 0) {
    if ((window_options & kNoReports) == 0) C_errut_mwherrut(kReportPreCall, 0, code);
    return kManagerFailed;
  }
  int32_t made = 0;
  if (C_mdlut_mdlcopy(source, &made) != 0) {
    qz::drm::popup::report(window_options);
    DWM_mwh_RestoreData(window_model);
    return kManagerFailed;
  }
  DWM_mwh_RestoreData(source);
  record.w[kModelWord] = made;
  record.w[kOverlayWord] = 0;
  if ((window_options & qz::drm::popup::kCopyCallKind2) != 0) record.w[kCallKindWord] = 2;
  if (DWM_mwh_PostCall(record) != 0) {
    qz::drm::popup::report(window_options);
    C_dwgut_popclose(made);
    DWM_mwh_RestoreData(window_model);
    return kManagerFailed;
  }
  *copy = made;
  return 0;
}
