// The overlay-aware call, the window protocol and the closes of the
// drawing-window functions (see drawing_windows.h).
//
// Workload: once per drawing started, called or closed.
#include "QZDRM1/internal/drawing_windows.h"

#include <cstring>

#include "QZDRM1/internal/volumes.h"
#include "qzdwm.h"
#include "qzincl.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzssr.h"
#include "qzut3.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "qzwn.h"

// The overlay completion belongs to the overlay library; until a loaded
// library defines it, the references have no address and an overlay
// drawing is called as a plain drawing (no completion, status 3).
#pragma weak C_ovut1_ovgetpar
#pragma weak C_ovut1_tempmem

namespace qz::drm::windows {

namespace {

constexpr char kOverlayAttribute = 'O';
constexpr int kCounterpartQuestion = 3;
constexpr int kChangedMark = 8;
constexpr int kOverlayListType = 3200;
constexpr int kWorkStationType = 3017;
constexpr int kOneElement = 5;
constexpr int kPutAxisBack = 3;

// Undefined weak references compare equal to null, so this test must come before a call through
// either name. Both are needed because overlay_call can go from C_ovut1_ovgetpar on to
// C_ovut1_tempmem.
bool completion_loaded() { return &C_ovut1_ovgetpar != nullptr && &C_ovut1_tempmem != nullptr; }

// Makes the remembered models active and current again.
void back_to(int active, int current) {
  C_mltmi_miactv(active);
  C_mltmi_micrnt(current);
}

// A failed attribute query counts as no overlay, so such a drawing is treated as a plain one.
bool is_overlay_drawing(int model) {
  char field[40] = {}, type[4] = {}, attributes[2] = {}, compat[16] = {};
  return C_mltmi_drmatr(0, model, field, type, attributes, compat) == 0 && attributes[0] == kOverlayAttribute;
}

}  // namespace

DwmModelInfo record_of(int model) {
  DwmModelInfo r{};
  r.w[kModelWord] = model;
  return r;
}

// Calls the drawing through C_drm_flcall first and completes it only when it turns out to be an
// overlay drawing. The completion works on the active model, so the new drawing is made active for
// it and the entry models are put back afterwards. A result of 80 means the drawing is closed
// again and *model is 0.
int overlay_call(int volume, const char* group, const char* user, const char* name, int options,
                 QzCallCallback callback, QzCallCallback member_callback, int32_t* model, int32_t* status) {
  // A caller may pass no status; the local takes its place so that the later writes need no test.
  int32_t no_status = 0;
  if (status == nullptr) status = &no_status;
  *status = 3;
  // Read before the call, which can change both models.
  const int active = MD.active(), current = MD.current();
  const int r = C_drm_flcall(volume, group, user, name, options, callback, model);
  if (r != 0) return r;
  const int m = *model;
  // A plain drawing ends here with status 3, and the models stay as C_drm_flcall left them.
  if (!is_overlay_drawing(m) || !completion_loaded()) return 0;

  C_mltmi_miactv(m);
  if (family_of(volume) == Family::counterpart) {
    char password[9] = {};
    // Without a callback nobody can answer the question, so it counts as stopped and the drawing
    // is closed again.
    const int answer =
        callback != nullptr ? callback(kCounterpartQuestion, volume, group, user, name, 0, password) : kStopped;
    if (answer != 0) {
      back_to(active, current);
      C_drm_flclose(m);
      // The close makes the active model current first; the model current
      // before the call is current again.
      C_mltmi_micrnt(current);
      *model = 0;
      return kStopped;
    }
  }

  // Base mode 1, or 2 for a quiet completion, plus 8 when exits are wanted: options 0x280000 hold
  // both bits and give 10.
  int mode = (options & kQuietOverlay) != 0 ? 2 : 1;
  if ((options & kExits) != 0) mode += 8;
  int s = C_ovut1_ovgetpar(mode, volume, group, user, member_callback);
  const bool temporary = (options & kNoTemporaryMember) == 0;
  // Status 2 can be cured by a temporary member, which turns it into 1. If making the member
  // fails, the 2 stays and the call ends below as stopped.
  if (s == 2 && temporary) {
    int member = 0;
    if (C_ovut1_tempmem((options & kExits) != 0 ? 8 : 0, &member) == 0) s = 1;
  }
  *status = s;
  // The called drawing stays active only with kActiveOnly and a status other than 2 or 80. Status
  // 2 together with kNoTemporaryMember therefore still puts the entry models back, although the
  // drawing is kept.
  if (!((options & kActiveOnly) != 0 && s != 2 && s != kStopped)) back_to(active, current);
  if (s == kStopped || (s == 2 && temporary)) {
    // The overlay library has closed the overlay drawing.
    *model = 0;
    return kStopped;
  }
  C_mltmi_miattr(m, kChangedMark, 0);
  return 0;
}

namespace {

bool is_start(Form f) { return f == Form::start_post || f == Form::start_page || f == Form::start_window; }
bool is_post_only(Form f) { return f == Form::call_post || f == Form::start_post; }
bool is_window(Form f) { return f == Form::call_window || f == Form::start_window; }

// Re-selects the axis view the model interface asks for after a call.
void axis_step() {
  // Does nothing unless the query sets flag to 1. The two service calls, with 1 before and 0
  // after, enclose the changes and share the same element and work area, so keep them paired.
  qz::vmi1::ViewState axis{};
  ElementPointer element{};
  int flag = 0;
  C_meqry_caxsel(&axis, &element, &flag);
  if (flag != 1) return;
  int32_t work[8] = {};
  SSR_ssr_ssr(kOneElement, 1, &element, work);
  C_mgrpl_setshob(0, &element);
  C_meoper_ptrax(kPutAxisBack, &axis);
  SSR_ssr_ssr(kOneElement, 0, &element, work);
}

// Restores saved screen 1 of the called drawing when it has a work-station
// element; the models current and active before are put back.
void restore_screen(int model) {
  const int current = MD.current(), active = MD.active();
  C_mltmi_micrnt(model);
  C_mltmi_miactv(model);
  ElementPointer station{};
  C_meqry_getmdlh(kWorkStationType, &station);
  // An index of 0 means no such element was found, and there is no screen to restore.
  if (station.index != 0) C_fkwn1_rstvport(&station, 1);
  back_to(active, current);
}

// One run of the protocol: the remembered state and the undo steps.
class Protocol {
 public:
  // The request is kept by reference and must outlive the run; run_form uses the object up within
  // one expression.
  Protocol(Form form, const Request& q) : form_(form), q_(q) {}

  int run() {
    const int result = steps();
    // Done after steps() whatever its result, so an early failure cannot leave the flag at the 2
    // set for mapping.
    if (is_window(form_) && (q_.window_options & kFkFlag) != 0) DWM_mwh_SetFKFlag(1);
    return result;
  }

 private:
  bool option(int bit) const { return (q_.window_options & bit) != 0; }
  void report(int operation, int code) const {
    if (!option(kNoReports)) C_errut_mwherrut(operation, 0, code);
  }
  // Safe to repeat: switched_ makes the post call run once per pre call, and not at all when the
  // type was never switched.
  void switch_back() {
    if (switched_) C_flut_stflopt_post();
    switched_ = false;
  }
  // Undo of the page and window forms after the life-cycle step.
  void undo(int model) {
    // The drawing is closed first, then the models and the window data from entry are put back,
    // and last the model type if it is still switched. The caller's model becomes 0 so that it
    // does not keep the number of a closed drawing.
    C_dwgut_dwgclose(model);
    back_to(active_, current_);
    DWM_mwh_RestoreData(window_model_);
    switch_back();
    *q_.model = 0;
  }

  int life_cycle_step() {
    // The start forms that go on to a page or window add kOverlayReset; start_post passes the
    // caller's options unchanged.
    if (is_start(form_)) {
      const int added = is_post_only(form_) ? 0 : kOverlayReset;
      return C_drm_flstart(q_.volume, q_.group, q_.user, q_.name, q_.options | added, q_.model);
    }
    // The plain call skips the overlay completion, and q_.status is not written on this path.
    if (!is_post_only(form_) && option(kPlainCall))
      return C_drm_flcall(q_.volume, q_.group, q_.user, q_.name, q_.options, q_.callback, q_.model);
    // The window option is translated into the life-cycle option that overlay_call reads as
    // completion mode 2.
    const int options = q_.options | (!is_post_only(form_) && option(kQuietCompletion) ? kQuietOverlay : 0);
    if (form_ == Form::call2_page)
      return C_dwgut_dwgcal2(q_.volume, q_.group, q_.user, q_.name, options, q_.callback, q_.member_callback,
                             q_.model, q_.status);
    return C_dwgut_dwgcal(q_.volume, q_.group, q_.user, q_.name, options, q_.callback, q_.model, q_.status);
  }

  // The order is pre-call, life-cycle step, post-call, page, map. One record travels through all
  // the manager calls, and each failure undoes just what has been done so far.
  int steps() {
    const bool post_only = is_post_only(form_);
    DwmModelInfo record{};
    DWM_mwh_QueryModelInfo(&record);
    // Word 70 of the queried record is the model whose window data every failure path restores, so
    // it is saved before the record is overwritten.
    window_model_ = record.w[kModelWord];
    current_ = MD.current();
    active_ = MD.active();
    DwmDrawName work{};
    const DwmDrawName* drawing = DWM_mwh_MakeDrawName(&work, q_.volume, q_.group, q_.user, q_.name);
    // The drawing name goes over the first words of the record; when none could be made, the
    // queried words stay.
    if (drawing != nullptr) std::memcpy(record.w, drawing->b, sizeof drawing->b);
    record.w[kCallKindWord] = !post_only && option(kCallKind2) ? 2 : 1;

    int code = DWM_mwh_PreCall(record);
    if (code != 0) {
      // The manager's 103 becomes 400 and any other code 200. The post-only forms report that
      // converted result, the others the manager's raw code.
      const int result = code == kPreCallRefused ? kRefusedResult : kManagerFailed;
      report(kReportPreCall, post_only ? result : code);
      return result;
    }
    // Kind 2 is meant for the pre-call alone; the later manager calls see 1.
    record.w[kCallKindWord] = 1;
    if (!post_only && option(kSwitchModelType)) {
      C_flut_stflopt_pre();
      switched_ = true;
    }
    const int r = life_cycle_step();
    if (r != 0) {
      // The life-cycle code goes back unchanged. No close is made here, only the window data and
      // the model type are restored.
      DWM_mwh_RestoreData(window_model_);
      switch_back();
      return r;
    }
    const int model = *q_.model;
    if (!post_only && !is_start(form_) && option(kAxisStep)) axis_step();
    record.w[kModelWord] = model;
    record.w[kPageWord] = 0;
    const bool starts = form_ == Form::start_page || form_ == Form::start_window;
    // The page and window starts write 0 here; start_post reads the overlay mode just as the call
    // forms do.
    record.w[kOverlayWord] = !starts && FKOVY2.word(qz::ovy2::kOverlayMode) != 0 ? 1 : 0;

    code = DWM_mwh_PostCall(record);
    if (code != 0) {
      report(kReportPostCall, post_only ? kManagerFailed : code);
      if (post_only) {
        // The post-only forms did not switch the model type and do not put the entry models back,
        // so they need less than undo().
        C_drm_flclose(model);
        DWM_mwh_RestoreData(window_model_);
        *q_.model = 0;
      } else {
        undo(model);
      }
      return kManagerFailed;
    }
    if (post_only) return 0;
    // The model type is switched back before the page is made, so the later undo() finds nothing
    // left to switch.
    switch_back();

    code = DWM_mwh_MakePage(record);
    if (code != 0) {
      report(kReportPage, code);
      undo(model);
      // A refused page keeps its own code 309 for the caller; other failures become 200.
      return code == kPageRefused ? kPageRefused : kManagerFailed;
    }
    if (!is_window(form_)) return 0;

    // The flag is 2 while the window is mapped; run() sets it to 1 afterwards.
    if (option(kFkFlag)) DWM_mwh_SetFKFlag(2);
    code = DWM_mwh_MapWindow(record);
    if (code != 0) {
      report(kReportMap, code);
      if (form_ == Form::call_window) {
        C_drm_flclose(model);
      } else {
        C_dwgut_dwgclose(model);
      }
      if (DWM_mwh_GetFKFlag() == 2) DWM_mwh_RestoreData(window_model_);
      *q_.model = 0;
      return kManagerFailed;
    }
    if (form_ == Form::call_window && option(kRestoreScreen)) restore_screen(model);
    return 0;
  }

  Form form_;
  const Request& q_;
  int window_model_ = 0;
  int current_ = 0;
  int active_ = 0;
  bool switched_ = false;
};

}  // namespace

int run_form(Form form, const Request& request) { return Protocol(form, request).run(); }

void select_axis() { axis_step(); }

// Makes the model current, finds out whether the manager knows it, clears overlay members, removes
// it from the manager and only then closes it in the life cycle. For pop and second, a model that
// cannot be made current is still removed and closed.
void close_drawing(Close kind, int model) {
  const int current = MD.current();
  const bool made_current = C_mltmi_micrnt(model) == 0;
  if (kind == Close::window && !made_current) return;
  // Only the closing model itself is looked at: when it could not be made
  // current, the current model is another drawing.
  ElementPointer list{};
  const bool overlay =
      kind != Close::second && made_current && C_meqry_getmdlh(kOverlayListType, &list) == 0;
  // The pop close asks no question and counts as known. The others compare with one code only, 104
  // or 106, so any other query failure also counts as known.
  bool known = true;
  if (kind != Close::pop) {
    DwmModelInfo query{};
    known = DWM_mwh_QueryModelInfo2(model, &query) != (kind == Close::window ? kNoWindow : kRemovalRefused);
  }
  const bool members = overlay && known;
  DwmModelInfo record{};
  int window_model = 0;
  if (members) {
    DWM_mwh_QueryModelInfo(&record);
    window_model = record.w[kModelWord];
    // C_ovut2_ovclear is given no model, so the window data of the closing model is loaded around
    // it; the data of the model shown before is saved here and restored after the close.
    DWM_mwh_SaveData(window_model);
    DWM_mwh_RestoreData(model);
    C_ovut2_ovclear();
  }
  if (known) {
    // With overlay members the removal starts from the queried record, otherwise from zeros;
    // either way word 70 must name the closing model.
    DwmModelInfo removal = members ? record : DwmModelInfo{};
    removal.w[kModelWord] = model;
    DWM_mwh_DeleteModel(removal);
  }
  C_drm_flclose(model);
  if (members) DWM_mwh_RestoreData(window_model);
  // When the closing model was itself the current one, there is nothing to go back to.
  if (model != current) C_mltmi_micrnt(current);
}

}  // namespace qz::drm::windows
