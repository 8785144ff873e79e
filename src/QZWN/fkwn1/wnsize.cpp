// The size command: the window scale from an indicated point's offset
// along the window's vertical axis, keyed values, or the standard size.
//
// Workload: one pass per user action while the command runs.
#include <cmath>

#include "QZWN/internal/command.h"
#include "QZWN/internal/window.h"
#include "qzdlm.h"
#include "qzwn.h"

namespace {

// The scale for an indication at offset d along the vertical axis of a
// window of half height h and scale s.
double indicated_scale(double s, double d, double h) {
  if (d >= h) return qz::wn::kMaxScale;
  if (d > 0.0) return s * h / (h - d);
  return s * (h + d) / h;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_fkwn1_wnsize(void) {
  constexpr int kPrompt = 7, kScaleMessage = 2;
  qz::wn::start_command(kPrompt);
  for (;;) {
    const double shown = qz::wn::scale_of(qz::wn::read_record());
    DLM_msg_pcmsgd(kScaleMessage, 1, &shown);
    DwmModelInfo r{};
    const int event = qz::wn::wait_pass(qz::wn::kAllActions, r);
    if (qz::wn::ends_command(event)) return event;
    const std::array<double, 2> size = qz::wn::window_size();
    double s = qz::wn::scale_of(r);
    if (event == qz::wn::kPick) {
      qz::wn::Pick pick = qz::wn::read_pick();
      C_fkwn1_fkwnsel(&pick.element, pick.position);
      qz::wn::set_centre(r, {pick.position[0], pick.position[1]});
    } else if (event == qz::wn::kIndicate) {
      double p[2] = {};
      DLM_attn_ind(p);
      const qz::wn::Point c = qz::wn::centre_of(r);
      const double rho = qz::wn::rotation_of(r);
      const double d = (p[0] - c.x) * std::sin(rho) + (p[1] - c.y) * std::cos(rho);
      s = indicated_scale(s, d, size[1] / 2.0);
    } else if (event == qz::wn::kKeyIn) {
      C_fkwn1_wnmovex(&r);
    } else if (event == qz::wn::kConfirm) {
      s = 1.0;
    } else {
      continue;
    }
    if (event != qz::wn::kKeyIn) qz::wn::set_scale(r, qz::wn::clamp_scale(s));
    qz::wn::apply_and_redraw(r);
  }
}
