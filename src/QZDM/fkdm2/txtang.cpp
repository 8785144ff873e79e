// Text direction along a line given by its normal, turned so that the text
// never reads upside down.
#include <cmath>

#include "qzdm.h"

QZ_EXTERN_C QZ_API void C_fkdm2_txtang(double a, double b, int* angle, int* just) {
  double d = std::atan2(a, -b) * 180.0 / 3.141592653589793;
  if (d < 0.0) d += 360.0;
  int t = std::isfinite(d) ? static_cast<int>((d + 0.05) * 10.0) : 0;
  if (t >= 3600 || t < 0) t = 0;  // a direction just below a full turn rounds to 0
  const int j = (t > 900 && t < 2701) ? 0 : 4;
  if (t > 900 && t < 1800) {
    t += 1800;
  } else if (t >= 1800 && t <= 2700) {
    t -= 1800;
  }
  if (angle != nullptr) *angle = t;
  if (just != nullptr) *just = j;
}
