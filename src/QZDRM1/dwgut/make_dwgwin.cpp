// A page of the drawing-window manager for a pop-up drawing; a refused page
// closes the drawing of the record.
//
// Workload: once per drawing shown.
#include "QZDRM1/internal/drawing_windows.h"
#include "qzdrm1.h"
#include "qzdwm.h"
#include "qzut3.h"

QZ_EXTERN_C QZ_API int C_dwgut_make_dwgwin(int window_options, DwmModelInfo record) {
  using namespace qz::drm::windows;
  const int code = DWM_mwh_MakePage(record);
  if (code == 0) return 0;
  if ((window_options & kNoReports) == 0) C_errut_mwherrut(kReportPage, 0, code);
  C_dwgut_popclose(record.w[kModelWord]);
  return kManagerFailed;
}
