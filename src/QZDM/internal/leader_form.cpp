// The leader form of a radius or diameter dimension (see leader_form.h).
//
// Workload: one call per leader built or previewed.
#include "QZDM/internal/leader_form.h"

#include <cmath>

#include "qz_tolerance.h"
#include "qzut2.h"
#include "qzut3_math.h"

namespace {

// The angles as the leader rules compare them.
constexpr double kQuarter = 1.570796326794897;
constexpr double kHalf = 3.141592653589793;
constexpr double kThreeQuarters = 4.71238898038469;
constexpr double kFull = 6.283185307179586;

bool between(double lo, double a, double hi) { return lo < a && a < hi; }

// The sign of the text's horizontal shift for the leader angle a.
double shift_sign(double a) {
  if ((0.0 <= a && a < kQuarter) || between(kThreeQuarters, a, kFull) || between(-kQuarter, a, 0.0)) return 1.0;
  if (between(kQuarter, a, kHalf) || between(kHalf, a, kThreeQuarters) || between(-kHalf, a, -kQuarter)) return -1.0;
  return 0.0;
}

}  // namespace

extern "C" void C_fksy2_arwgen(const double* definition, const double* arc, double* out) {
  if (definition == nullptr || arc == nullptr || out == nullptr) return;
  double r8[8];
  C_tool1_dpsto(definition, r8, 8);
  const double cx = arc[0], cy = arc[1], r = arc[2], s = arc[3], e = arc[4];
  const double px = r8[0], py = r8[1];
  double a = C_func1_atanx(py - cy, px - cx);
  if (a < -kFull) {
    a += kFull;
  } else if (a > kFull) {
    a -= kFull;
  }
  const bool inside = between(s, a, e) || between(s + kFull, a, e + kFull) || between(s - kFull, a, e - kFull);
  if (!inside) a = std::fabs(a - e) < std::fabs(a - s) ? e : s;
  const double c = std::cos(a), sn = std::sin(a);
  r8[5] = c;
  r8[6] = sn;
  r8[3] = cx + r * c;
  r8[4] = cy + r * sn;
  const double res = qz::geom::resolution();
  if (std::hypot(px - cx, py - cy) < res + r) {
    r8[0] = r8[3] + 2.0 * res * c;
    r8[1] = r8[4] + 2.0 * res * sn;
  }
  r8[0] += shift_sign(a) * r;
  C_tool1_dpsto(r8, out, 8);
}
