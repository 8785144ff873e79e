// Scale factor that makes the current window show a rectangle, within the
// scale limits.
//
// Workload: once per fit.
#include "QZWN/internal/window.h"
#include "qzwn.h"

QZ_EXTERN_C QZ_API int C_fkwn1_fillscl(const double size[2], double scale, double* factor) {
  if (factor == nullptr) return 0;
  *factor = 1.0;
  const auto window = qz::wn::window_size();
  if (size == nullptr || !(window[0] > 0.0) || !(window[1] > 0.0)) return 0;
  const double w = size[0], h = size[1];
  // The rectangle relatively taller than the window fills its height.
  double f = (w * window[1] < h * window[0]) ? h / window[1] : w / window[0];
  int within = 1;
  if (!(f * scale >= qz::wn::kMinScale)) {
    f = qz::wn::kMinScale / scale;
    within = 0;
  } else if (f * scale > qz::wn::kMaxScale) {
    f = qz::wn::kMaxScale / scale;
    within = 0;
  }
  *factor = f;
  return within;
}
