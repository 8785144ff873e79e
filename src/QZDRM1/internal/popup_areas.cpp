// Pop-up drawing areas: the window protocol of a drawing shown in an area of
// a pop-up window, the area allocation and the undo of each failed step.
//
// Workload: once per drawing shown in a pop-up window.
#include "QZDRM1/internal/popup_areas.h"

#include <cstring>

#include "QZDRM1/internal/drawing_windows.h"
#include "qzdwm.h"
#include "qzmlt.h"
#include "qzpop1.h"
#include "qzut3.h"

namespace qz::drm::popup {

namespace {

// Model attribute naming the parent drawing of a model.
constexpr int kParentAttribute = 2;

// One run of the window protocol: pre-call, life-cycle step, post-call. A step that fails after
// the pre-call has the earlier ones undone before run() returns. The request is held by reference,
// so it must outlive the object, and its model pointer must not be null.
class AreaProtocol {
 public:
  AreaProtocol(bool is_call, const Request& q) : call_(is_call), q_(q) {}

  int run() {
    DwmModelInfo record{};
    DWM_mwh_QueryModelInfo(&record);
    // Saved before the record is reused: the model word is overwritten for the post-call, while
    // both undo paths need the earlier model to restore its window data.
    window_model_ = record.w[windows::kModelWord];
    DwmDrawName work{};
    const DwmDrawName* drawing = DWM_mwh_MakeDrawName(&work, q_.volume, q_.group, q_.user, q_.name);
    if (drawing != nullptr) std::memcpy(record.w, drawing->b, sizeof drawing->b);
    record.w[windows::kCallKindWord] = q_.call_kind;

    int code = DWM_mwh_PreCall(record);
    if (code != 0) {
      if (!option(windows::kNoReports)) C_errut_mwherrut(windows::kReportPreCall, 0, code);
      // Nothing has been switched or opened yet, so this exit has no undo. A refusal by the
      // manager keeps its own result, apart from other failures.
      return code == windows::kPreCallRefused ? windows::kRefusedResult : windows::kManagerFailed;
    }
    if (option(windows::kSwitchModelType)) {
      C_flut_stflopt_pre();
      switched_ = true;
    }
    // The life-cycle result goes back to the caller unchanged, after the window data and the model
    // type switch are undone.
    const int r = life_cycle_step();
    if (r != 0) {
      DWM_mwh_RestoreData(window_model_);
      switch_back();
      return r;
    }
    const int model = *q_.model;
    if (call_ && option(windows::kAxisStep)) windows::select_axis();
    record.w[windows::kModelWord] = model;
    // The overlay word is 1 only for a call whose model names itself as parent: model 5 with
    // attribute 5 gives 1, while attribute 3, or a start, gives 0.
    record.w[windows::kOverlayWord] = call_ && C_mltmi_miqatr(model, kParentAttribute) == model ? 1 : 0;
    code = DWM_mwh_PostCall(record);
    if (code != 0) {
      report(q_.window_options);
      // The drawing is already open here, so the undo also closes it and zeroes the caller's model
      // number, leaving no number of a closed model behind.
      C_drm_flclose(model);
      *q_.model = 0;
      DWM_mwh_RestoreData(window_model_);
      switch_back();
      return windows::kManagerFailed;
    }
    switch_back();
    return 0;
  }

 private:
  bool option(int bit) const { return (q_.window_options & bit) != 0; }
  void switch_back() {
    // Runs only when the switch was made, and clearing the flag keeps it from being undone twice.
    if (switched_) C_flut_stflopt_post();
    switched_ = false;
  }
  int life_cycle_step() {
    if (!call_) return C_drm_flstart(q_.volume, q_.group, q_.user, q_.name, q_.options, q_.model);
    // The quiet-completion option takes effect only on the last path; a start and a plain call
    // pass the life-cycle options as they are.
    if (option(windows::kPlainCall))
      return C_drm_flcall(q_.volume, q_.group, q_.user, q_.name, q_.options, q_.callback, q_.model);
    const int options = q_.options | (option(windows::kQuietCompletion) ? windows::kQuietOverlay : 0);
    return C_dwgut_dwgcal(q_.volume, q_.group, q_.user, q_.name, options, q_.callback, q_.model, nullptr);
  }

  bool call_;
  const Request& q_;
  int window_model_ = 0;
  bool switched_ = false;
};

}  // namespace

int call(const Request& request) {
  // run() reads and writes through this pointer, so null is turned away before the manager is told
  // anything.
  if (request.model == nullptr) return windows::kManagerFailed;
  return AreaProtocol(true, request).run();
}

int start(const Request& request) {
  if (request.model == nullptr) return windows::kManagerFailed;
  return AreaProtocol(false, request).run();
}

void report(int window_options) {
  if ((window_options & windows::kNoReports) == 0) C_errut_pop_errut();
}

int allocate(int window_options, const Area& a, int model, bool resize) {
  int window_model = 0;
  // The window's model must be read before the reallocation is tried, since the failure path
  // restores its data. A first allocation has nothing to restore.
  if (resize) {
    DwmModelInfo record{};
    DWM_mwh_QueryModelInfo(&record);
    window_model = record.w[windows::kModelWord];
  }
  const int code = resize ? DLM_pop_ReallocateDrawArea(a.window, a.area, model, a.value1, a.value2)
                          : DLM_pop_AllocateDrawArea(a.window, a.area, model, a.value1, a.value2);
  if (code == 0) return 0;
  report(window_options);
  // The model number came by value, so the caller's own copy still holds the closed model's number
  // after a failure, unlike in with_area().
  C_dwgut_popclose(model);
  if (resize) DWM_mwh_RestoreData(window_model);
  return windows::kManagerFailed;
}

int with_area(bool is_call, const Request& request, const Area& area, bool show) {
  const int r = is_call ? call(request) : start(request);
  if (r != 0) return r;
  const int model = *request.model;
  if (DLM_pop_AllocateDrawArea(area.window, area.area, model, area.value1, area.value2) != 0) {
    report(request.window_options);
    C_dwgut_popclose(model);
    *request.model = 0;
    return windows::kManagerFailed;
  }
  if (!show) return 0;
  if (DLM_pop_DisplayWindow(area.window) != 0) {
    C_dwgut_popclose(model);
    *request.model = 0;
    report(request.window_options);
    return windows::kManagerFailed;
  }
  return 0;
}

}  // namespace qz::drm::popup
