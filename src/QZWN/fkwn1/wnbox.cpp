// The box command: the window fitted exactly to a dragged box, keeping its
// rotation, with the window before held to swap back to.
//
// Workload: one pass per user action while the command runs; a rubber band
// while the second corner is dragged.
#include "QZWN/internal/command.h"
#include "QZWN/internal/window.h"
#include "qzdlm.h"
#include "qzdwm.h"
#include "qzwn.h"

namespace {

// A window state: centre, rotation, scale.
struct Held {
  qz::wn::Point centre{0.0, 0.0};
  double rotation = 0.0;
  double scale = 1.0;
};

Held held_of(const DwmModelInfo& r) { return {qz::wn::centre_of(r), qz::wn::rotation_of(r), qz::wn::scale_of(r)}; }
void put_held(DwmModelInfo& r, const Held& h) {
  qz::wn::set_centre(r, h.centre);
  qz::wn::set_rotation(r, h.rotation);
  qz::wn::set_scale(r, h.scale);
}

}  // namespace

QZ_EXTERN_C QZ_API int C_fkwn1_wnbox(void) {
  constexpr int kPrompt = 8, kHeldPrompt = 9, kFirstX = 10, kFirstY = 11, kSecond = 12;
  constexpr int kIndicationsOnly = 2;
  Held previous;
  bool holding = false;
  qz::wn::start_command(kPrompt);
  for (;;) {
    DLM_msg_pcmsg(holding ? kHeldPrompt : kPrompt);
    DwmModelInfo r{};
    const int event = qz::wn::wait_pass(qz::wn::kAllActions, r);
    if (qz::wn::ends_command(event)) return event;
    if (event == qz::wn::kPick) {
      holding = false;
      qz::wn::Pick pick = qz::wn::read_pick();
      C_fkwn1_fkwnsel(&pick.element, pick.position);
      qz::wn::set_centre(r, {pick.position[0], pick.position[1]});
      qz::wn::apply_and_redraw(r);
    } else if (event == qz::wn::kIndicate) {
      double p1[2] = {};
      DLM_attn_ind(p1);
      DLM_msg_pcmsgd(kFirstX, 1, &p1[0]);
      DLM_msg_pcmsgd(kFirstY, 1, &p1[1]);
      DLM_smart_rubber(2, C_fkwn1_rbdspwin, p1);
      int second = 0;
      DLM_attn_attn(kIndicationsOnly, &second);
      if (second != qz::wn::kIndicate) return second;
      double p2[2] = {};
      DLM_attn_ind(p2);
      DLM_msg_pcmsg(kSecond);
      r = qz::wn::read_record();
      holding = true;
      previous = held_of(r);
      double centre[2] = {}, size[2] = {};
      C_fkwn1_calbox(p1, p2, previous.rotation, centre, size);
      if (C_fkwn1_winrct(0, centre, -previous.rotation, size) == 0) DLM_msg_pcmsg(qz::wn::kRedrawFailedMessage);
      DWM_mwh_SetMessage();
    } else if (event == qz::wn::kKeyIn) {
      holding = false;
      C_fkwn1_wnmovex(&r);
      qz::wn::apply_and_redraw(r);
    } else if (event == qz::wn::kConfirm) {
      if (holding) {
        const Held now = held_of(r);
        put_held(r, previous);
        previous = now;
      } else {
        qz::wn::set_scale(r, 1.0);
      }
      qz::wn::apply_and_redraw(r);
    }
  }
}
