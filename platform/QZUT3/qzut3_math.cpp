// Math functions of the utility library: vector angle, sign transfer,
// integer powers and angle conversions.
#include "qzut3_math.h"

#include <algorithm>
#include <cmath>

#include "qz_geom2d.h"

// Computes vector angles, sign transfer, integer powers and angle splits, keeping no state between
// calls. The bearing of a point from an arc's centre starts with C_func1_atanx and is then shifted
// by angle_from to suit the arc's start angle. A refused conversion returns before it writes any
// output.
extern "C" double C_func1_atanx(double dy, double dx) {
  if (!std::isfinite(dy) || !std::isfinite(dx) || (dy == 0.0 && dx == 0.0)) return 0.0;
  const double a = std::atan2(dy, dx);
  // atan2 gives -pi for (-x, -0.0); the range here is (-pi, pi].
  return a <= -qz::geom::kPi ? qz::geom::kPi : a;
}

extern "C" double sign(double a, double b) { return b < 0.0 ? -std::fabs(a) : std::fabs(a); }

extern "C" double npow(double x, int n) {
  // Widen before negating so that INT_MIN has a magnitude.
  long long e = n;
  const bool invert = e < 0;
  if (invert) e = -e;
  double result = 1.0;
  double base = x;
  // For n = 5 (binary 101) result takes x, skips x^2 and takes x^4.
  while (e > 0) {
    if (e & 1) result *= base;
    base *= base;
    e >>= 1;
  }
  return invert ? 1.0 / result : result;
}

extern "C" int C_func1_angcvt(int mode, double* a, double* b, int* dms) {
  constexpr double kDegreesPerRadian = 180.0 / qz::geom::kPi;
  if (a == nullptr || b == nullptr) return 1;
  if (mode == 1) {
    *b = *a * kDegreesPerRadian;
    return 0;
  }
  if (mode != 5 || dms == nullptr || !std::isfinite(*b)) return 1;
  // The same angular tolerance is scaled to degrees here, then by 60 for minutes and by 3600 for
  // seconds.
  const double eps = qz::geom::kAngleEpsilon * kDegreesPerRadian;
  const double total = std::fabs(*b);
  const double deg = std::floor(total + eps);
  // When eps lifts deg just above total, the difference is slightly negative; the clamp makes it
  // 0.
  const double minutes_left = std::max(0.0, (total - deg) * 60.0);
  const double min = std::floor(minutes_left + eps * 60.0);
  const double seconds = std::max(0.0, (minutes_left - min) * 60.0);
  dms[0] = static_cast<int>(*b < 0.0 ? -deg : deg);
  dms[1] = static_cast<int>(min);
  dms[2] = static_cast<int>(std::floor(seconds + eps * 3600.0));
  *a = seconds;
  return 0;
}

extern "C" void C_func1_guatan(const double* point, const double* arc, double* angle) {
  if (point == nullptr || arc == nullptr || angle == nullptr) return;
  const double a = C_func1_atanx(point[1] - arc[1], point[0] - arc[0]);
  *angle = qz::geom::angle_from(a, arc[3]);
}
