// The turn command: the window rotation from a picked line, a direction
// from the centre, a keyed angle or the active view's direction.
//
// Workload: one pass per user action while the command runs.
#include <cmath>
#include <numbers>

#include "QZWN/internal/command.h"
#include "QZWN/internal/window.h"
#include "qzdlm.h"
#include "qzut3_math.h"
#include "qzvmi1.h"
#include "qzwn.h"

// Each pass edits the local record r, which reaches the window only through apply_and_redraw.
// last_line outlives the passes, so that a second pick of the same line can turn the window by
// half a turn.
QZ_EXTERN_C QZ_API int C_fkwn1_wnturn(void) {
  constexpr int kPrompt = 20, kAngleMessage = 21;
  constexpr int kStraightLine = 2;
  constexpr double kPi = std::numbers::pi;
  constexpr double kSameDirection = 0.001;
  std::int32_t last_line = 0;
  qz::wn::start_command(kPrompt);
  for (;;) {
    DwmModelInfo r{};
    const int event = qz::wn::wait_pass(qz::wn::kAllActions, r);
    if (qz::wn::ends_command(event)) return event;
    // The record holds the direction with its sign reversed: c is the direction itself, and each
    // set_rotation below negates again.
    double c = -qz::wn::rotation_of(r);
    const qz::wn::Point centre = qz::wn::centre_of(r);
    if (event == qz::wn::kPick) {
      const qz::wn::Pick pick = qz::wn::read_pick();
      double d[5] = {};
      if (pick.kind == kStraightLine && C_mgqry_retrve(&pick.element, 5, 0, d) == 0) {
        const double a = C_func1_atanx(-d[0], d[1]);
        // A window no longer aligned with the line forgets the earlier pick, so the next pick
        // aligns it anew. For a line at 0.5 the first pick gives c = 0.5, the second 0.5 - pi =
        // -2.64, and the third finds a difference of pi, clears last_line and returns to 0.5.
        if (std::fmod(std::fabs(a - c), 2.0 * kPi) > kSameDirection) last_line = 0;
        if (pick.element.index == last_line) {
          c = c > 0.0 ? c - kPi : c + kPi;
        } else {
          c = a;
          last_line = pick.element.index;
        }
        double middle[2] = {};
        if (qz::wn::displayed_middle(pick.element, middle)) qz::wn::set_centre(r, {middle[0], middle[1]});
        qz::wn::set_rotation(r, -c);
      } else {
        // Any other element, or a line whose data cannot be read, counts only by the position of
        // the pick.
        qz::wn::set_rotation(r, -std::atan2(pick.position[1] - centre.y, pick.position[0] - centre.x));
      }
    } else if (event == qz::wn::kIndicate) {
      double p[2] = {};
      DLM_attn_ind(p);
      qz::wn::set_rotation(r, -std::atan2(p[1] - centre.y, p[0] - centre.x));
    } else if (event == qz::wn::kKeyIn) {
      double angle = 0.0, degrees = 0.0;
      std::int32_t dms[3] = {};
      DLM_attn_keyang(&angle, &degrees, dms);
      // Brings an angle in the upper half turn below zero: 4.712 (270 degrees) becomes -1.571.
      if (angle > kPi) angle -= 2.0 * kPi;
      DLM_msg_pcmsgi(kAngleMessage, 3, dms);
      qz::wn::set_rotation(r, -angle);
    } else if (event == qz::wn::kConfirm) {
      const std::array<double, 5> axis = qz::wn::view_axis();
      qz::wn::set_rotation(r, -std::atan2(axis[3], axis[2]));
    } else {
      continue;
    }
    qz::wn::apply_and_redraw(r);
  }
}
