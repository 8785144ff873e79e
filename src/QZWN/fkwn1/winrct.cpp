// Fits the window to a rectangle: scale within the limits, the given
// direction along the window's horizontal axis, then the redraw.
//
// Workload: once per fitting action.
#include "QZWN/internal/window.h"
#include "qzwn.h"

QZ_EXTERN_C QZ_API int C_fkwn1_winrct(int mode, const double centre[2], double direction, const double size[2]) {
  if (centre == nullptr || size == nullptr) return 0;
  DwmModelInfo r = qz::wn::read_record();
  constexpr double kMargin = 1.1;
  const double margin = mode != 0 ? kMargin : 1.0;
  const double fitted[2] = {size[0] * margin, size[1] * margin};
  const double scale = qz::wn::scale_of(r);
  double factor = 1.0;
  if (C_fkwn1_fillscl(fitted, scale, &factor) == 1) qz::wn::set_centre(r, {centre[0], centre[1]});
  // The factor keeps the product within the limits but for its rounding
  // (9999 / s * s can be 9999.000000000002): held again.
  qz::dwm::set_real(r, qz::dwm::kScaleWord, qz::wn::clamp_scale(scale * factor));
  qz::dwm::set_real(r, qz::dwm::kRotationWord, -direction);
  if (!qz::wn::write_record(r)) return 0;
  return qz::wn::redraw(r);
}
