// Zooms the window by a factor about a screen point, so that the model
// point shown there stays there.
//
// Workload: once per call by another module.
#include <cmath>

#include "QZWN/internal/window.h"
#include "qzdwm.h"
#include "qzssr.h"
#include "qzwn.h"

QZ_EXTERN_C QZ_API void C_fkwn1_winsize(const double point[2], double factor) {
  if (point == nullptr || !(factor > 0.0) || !std::isfinite(factor)) return;
  DwmModelInfo r = qz::wn::read_record();
  const DwmModelInfo kept = r;
  const qz::wn::Point centre = qz::wn::centre_of(r);
  double c[2] = {centre.x, centre.y};
  SSR_misc_ConvertPapDev(c);  // the window centre on the device
  double q[2] = {point[0], point[1]};
  SSR_misc_ConvertDevPap(q);  // the model point under the screen point
  qz::wn::set_centre(r, {q[0], q[1]});
  const double scale = qz::wn::clamp_scale(qz::wn::scale_of(r) * factor);
  qz::dwm::set_real(r, qz::dwm::kScaleWord, scale);
  if (!qz::wn::write_record(r)) return;
  DWM_mwh_SetSSRWindow(1, r);
  // With q in the middle of the zoomed window, the device point mirrored
  // through the device centre is the centre that brings q back under the
  // given screen point.
  double d[2] = {2.0 * c[0] - point[0], 2.0 * c[1] - point[1]};
  SSR_misc_ConvertDevPap(d);
  qz::wn::set_centre(r, {d[0], d[1]});
  if (!qz::wn::write_record(r)) {
    // The zoom as a whole is refused: the window goes back as it was.
    qz::wn::write_record(kept);
    DWM_mwh_SetSSRWindow(1, kept);
    return;
  }
  qz::wn::redraw(r);
  DWM_mwh_SetMessage();
}
