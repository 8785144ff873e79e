// The temporary drawing "TEMP": a new drawing in the user's own native
// drive, group and subgroup, announced to the drawing-window manager
// without a page, while the window data in force stay those of the window
// that was current.
//
// Workload: once per temporary drawing; the model is large (life-cycle
// option 0x1) but the model table only reserves its arrays, so it costs
// the words written.
#include <cstring>
#include <string>

#include "QZDRM1/internal/drawing_windows.h"
#include "qzdrm1.h"
#include "qzdwm.h"
#include "qzut3.h"

namespace {
constexpr char kTemporaryName[] = "TEMP                ";  // 20 characters
static_assert(sizeof kTemporaryName == 21);
constexpr int kTemporaryOptions = 0x201;  // overlay tables reset, large model
constexpr int kCallKind = 2;
}  // namespace

QZ_EXTERN_C QZ_API int C_dwgut_tempdraw_start(int window_options, int32_t* model) {
  using namespace qz::drm::windows;
  const bool quiet = (window_options & kNoReports) != 0;
  DwmModelInfo record{};
  DWM_mwh_QueryModelInfo(&record);
  const int window_model = record.w[kModelWord];
  const int drive = C_drm_cfgdrv();
  const std::string group = C_drm_cfggrp();
  const std::string subgroup = C_drm_cfgsgp();
  DwmDrawName work{};
  const DwmDrawName* drawing = DWM_mwh_MakeDrawName(&work, drive, group.c_str(), subgroup.c_str(), kTemporaryName);
  if (drawing != nullptr) std::memcpy(record.w, drawing->b, sizeof drawing->b);
  record.w[kCallKindWord] = kCallKind;

  const int code = DWM_mwh_PreCall(record);
  if (code != 0) {
    if (!quiet) C_errut_mwherrut(kReportPreCall, 0, code);
    return code == kPreCallRefused ? kRefusedResult : kManagerFailed;
  }
  const int r = C_drm_flstart(drive, group.c_str(), subgroup.c_str(), kTemporaryName, kTemporaryOptions, model);
  if (r != 0) {
    DWM_mwh_RestoreData(window_model);
    return r;
  }
  record.w[kModelWord] = *model;
  record.w[kOverlayWord] = 0;
  int result = 0;
  if (DWM_mwh_PostCall(record) != 0) {
    if (!quiet) C_errut_pop_errut();
    C_drm_flclose(*model);
    *model = 0;
    result = kManagerFailed;
  }
  DWM_mwh_RestoreData(window_model);
  return result;
}
