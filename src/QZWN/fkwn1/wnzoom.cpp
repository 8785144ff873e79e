// The zoom command: centre on a picked element or an indicated point at
// the zoom factor, or fit to the picked element; a confirmation opens the
// zoom setting (a keyed factor, or fit on).
//
// Workload: one pass per user action while the command runs; one extent
// query per pick.
#include "QZWN/internal/command.h"
#include "QZWN/internal/window.h"
#include "qzdlm.h"
#include "qzdwm.h"
#include "qzincl_wn.h"
#include "qzparts2.h"
#include "qzvmi1.h"
#include "qzwn.h"

namespace {

// The zoom factor as a window scale: kept within the limits even when the
// host left it unset (0) or out of range.
double zoom_factor() { return qz::wn::clamp_scale(WNCOM.real(qz::wn::kZoomFactorByte)); }
void set_zoom_factor(double f) { WNCOM.set_real(qz::wn::kZoomFactorByte, f); }

// The rectangle of an element: 0 with it, 1 when it has none.
int my_getrect(const ElementPointer* element, double* xmin, double* xmax, double* ymin, double* ymax) {
  *xmin = 1e20;
  *xmax = -1e20;
  *ymin = 1e20;
  *ymax = -1e20;
  const int type = C_mgqry_getgt(element);
  const int subtype = C_mgqry_getsgt(element);
  int status = 1;
  switch (type) {
    case 1:
    case 1000:
    case 2000:
    case 2004:
      return 1;
    case 2001:
    case 2003:
      C_mgqry_windnst(element, xmin, xmax, ymin, ymax, &status);
      return status != 0 ? 1 : 0;
    case 3015:
    case 3016:
    case 3018: {
      if (type == 3018 && subtype == 3) return 1;
      int32_t work[QZ_HEADER_VALUES] = {};
      C_mgqry_cmpmnmx(element, xmin, xmax, ymin, ymax, work, &status);
      return status;
    }
    default:
      if (type == 2002 && (subtype == 0 || subtype == 1)) {
        C_mgqry_windnst(element, xmin, xmax, ymin, ymax, &status);
      } else {
        C_mgqry_elemnmx(element, xmin, xmax, ymin, ymax, &status);
      }
      return status != 0 ? 1 : 0;
  }
}

}  // namespace

QZ_EXTERN_C QZ_API int C_fkwn1_wnzoom(void) {
  constexpr int kPrompt = 13, kFactorKeyed = 14, kFitChosen = 15, kAskFactor = 16, kAskFit = 17;
  constexpr int kFactorShown = 18, kFitShown = 19, kNoRectangle = 27;
  constexpr int kConfirmOnly = 4, kKeyOrConfirm = 12, kSettingDone = 7;
  int mask = qz::wn::kAllActions;
  int state = 0;
  auto fit = [] { return WNCOM.word(qz::wn::kFitFlag) != 0; };
  qz::wn::start_command(kPrompt);
  for (;;) {
    if (fit()) {
      DLM_msg_pcmsg(kFitShown);
    } else {
      // The factor a pick or an indication takes, held as they hold it.
      const double f = zoom_factor();
      DLM_msg_pcmsgd(kFactorShown, 1, &f);
    }
    DwmModelInfo r{};
    const int event = qz::wn::wait_pass(mask, r);
    if (qz::wn::ends_command(event)) return event;
    if (event == qz::wn::kPick) {
      state = 0;
      mask = qz::wn::kAllActions;
      DLM_msg_pcmsg(kPrompt);
      qz::wn::Pick pick = qz::wn::read_pick();
      std::int32_t kind = 0;
      DLM_attn_selpart(&pick.picked, &kind);
      const int mode = C_parts_gtmodelm();
      C_parts_stmodelm(1);
      double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
      const int none = my_getrect(&pick.picked, &xmin, &xmax, &ymin, &ymax);
      C_parts_stmodelm(mode);
      if (none != 0) {
        DLM_msg_pcmsg(kNoRectangle);
        continue;
      }
      const double centre[2] = {(xmin + xmax) / 2.0, (ymin + ymax) / 2.0};
      if (fit()) {
        const double size[2] = {xmax - xmin, ymax - ymin};
        C_fkwn1_winrct(1, centre, 0.0, size);
        DWM_mwh_SetMessage();
      } else {
        qz::wn::set_centre(r, {centre[0], centre[1]});
        qz::wn::set_scale(r, zoom_factor());
        qz::wn::apply_and_redraw(r);
      }
    } else if (event == qz::wn::kIndicate) {
      state = 0;
      mask = qz::wn::kAllActions;
      DLM_msg_pcmsg(kPrompt);
      double p[2] = {};
      DLM_attn_ind(p);
      qz::wn::set_centre(r, {p[0], p[1]});
      qz::wn::set_scale(r, fit() ? 1.0 : zoom_factor());
      qz::wn::apply_and_redraw(r);
    } else if (event == qz::wn::kKeyIn && state == 0) {
      double values[3] = {};
      int count = 0;
      DLM_attn_keydbl(3, &count, values);
      double s = qz::wn::scale_of(r);
      if (count == 1 || count == 3) s = values[count - 1];
      if (count == 2 || count == 3) qz::wn::set_centre(r, {values[0], values[1]});
      qz::wn::set_scale(r, qz::wn::clamp_scale(s));
      qz::wn::apply_and_redraw(r);
    } else if (event == qz::wn::kKeyIn) {
      state = 2;
      mask = qz::wn::kAllActions;
      DLM_msg_pcmsg(kFactorKeyed);
      WNCOM.word(qz::wn::kFitFlag) = 0;
      double value = 0.0;
      int count = 0;
      DLM_attn_keydbl(1, &count, &value);
      if (count >= 1) set_zoom_factor(qz::wn::clamp_scale(value));
    } else if (event == qz::wn::kConfirm && state == 0) {
      state = 1;
      mask = fit() ? kConfirmOnly : kKeyOrConfirm;
      DLM_msg_pcmsg(fit() ? kAskFit : kAskFactor);
    } else if (event == qz::wn::kConfirm) {
      state = 2;
      mask = kSettingDone;
      WNCOM.word(qz::wn::kFitFlag) = 1;
      DLM_msg_pcmsg(kFitChosen);
    }
  }
}
