// Interval sorting of an arc dimension-line member against two crossing
// points: the points become angles about the arc centre, brought next to
// the arc's mid-angle (and the second next to the first) so that an arc
// running across angle 0 compares continuous angles.
//
// Workload: one call per dimension cleared or tested; constant work.
#include <cmath>

#include "QZDM/internal/clearance.h"
#include "qzdm.h"
#include "qzut3_math.h"

namespace {

// Brings the angle to within pi of the reference (a difference of exactly
// pi stays).
double my_near(double angle, double reference) {
  using qz::dm::kPi;
  using qz::dm::kTwoPi;
  const double d = angle - reference;
  if (!std::isfinite(d)) return angle;
  // Far apart (damaged data): whole turns at once, so that no step below can
  // run for ever where a turn is below the spacing of the doubles.
  if (std::fabs(d) > 4.0 * kPi) return reference + std::remainder(d, kTwoPi);
  while (angle - reference > kPi) angle -= kTwoPi;
  while (angle - reference < -kPi) angle += kTwoPi;
  return angle;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_fkdm2_answitc(double* piece, const double* p1, const double* p2, int subtype) {
  if (piece == nullptr || p1 == nullptr || p2 == nullptr) return 3;
  const double mid = (piece[3] + piece[4]) / 2.0;
  const double a1 = my_near(C_func1_atanx(p1[1] - piece[1], p1[0] - piece[0]), mid);
  const double a2 = my_near(C_func1_atanx(p2[1] - piece[1], p2[0] - piece[0]), a1);
  return C_fkdm2_answitx(piece, a1, a2, subtype);
}
