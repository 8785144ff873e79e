// The move command and the keyed window values that move, size and box
// share.
//
// Workload: one pass per user action while the command runs.
#include "QZWN/internal/command.h"
#include "QZWN/internal/window.h"
#include "qzdlm.h"
#include "qzut4.h"
#include "qzwn.h"

// Changes only the record passed in; the caller has to apply it and redraw. One value sets the
// scale, two set the centre, three set both. With any other count the centre stays, and the
// record's own scale is clamped and stored again.
QZ_EXTERN_C QZ_API void C_fkwn1_wnmovex(DwmModelInfo* record) {
  if (record == nullptr) return;
  constexpr int kXMessage = 3, kYMessage = 4;
  double values[3] = {};
  int count = 0;
  DLM_attn_keydbl(3, &count, values);
  double scale = qz::wn::scale_of(*record);
  if (count == 1) scale = values[0];
  if (count == 2 || count == 3) {
    DLM_msg_pcmsgd(kXMessage, 1, &values[0]);
    DLM_msg_pcmsgd(kYMessage, 1, &values[1]);
    const std::array<double, 5> axis = qz::wn::view_axis();
    const double keyed[2] = {values[0], values[1]};
    // Starts as the keyed point, so the centre has defined values even if the conversion writes
    // nothing.
    double model[2] = {keyed[0], keyed[1]};
    C_geom_t2dpt(1, axis.data(), keyed, model);
    qz::wn::set_centre(*record, {model[0], model[1]});
    if (count == 3) scale = values[2];
  }
  qz::wn::set_scale(*record, qz::wn::clamp_scale(scale));
}

// Each pass edits a fresh record and ends in one shared apply and redraw. The event that ends the
// command is returned to the caller.
QZ_EXTERN_C QZ_API int C_fkwn1_wnmove(void) {
  constexpr int kPrompt = 5, kIndicated = 6;
  qz::wn::start_command(kPrompt);
  for (;;) {
    DwmModelInfo r{};
    const int event = qz::wn::wait_pass(qz::wn::kAllActions, r);
    if (qz::wn::ends_command(event)) return event;
    if (event == qz::wn::kPick) {
      qz::wn::Pick pick = qz::wn::read_pick();
      C_fkwn1_fkwnsel(&pick.element, pick.position);
      qz::wn::set_centre(r, {pick.position[0], pick.position[1]});
    } else if (event == qz::wn::kIndicate) {
      double p[2] = {};
      DLM_attn_ind(p);
      qz::wn::set_centre(r, {p[0], p[1]});
      DLM_msg_pcmsg(kIndicated);
    } else if (event == qz::wn::kKeyIn) {
      C_fkwn1_wnmovex(&r);
    } else if (event == qz::wn::kConfirm) {
      // Confirming recentres on the first two view axis values and leaves the scale alone.
      const std::array<double, 5> axis = qz::wn::view_axis();
      qz::wn::set_centre(r, {axis[0], axis[1]});
    } else {
      // Skips the shared redraw, since an unhandled event has changed nothing in the record.
      continue;
    }
    qz::wn::apply_and_redraw(r);
  }
}
