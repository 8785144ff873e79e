// The distance check of a tangent point: whether a point found on a curve
// lies at the fillet radius from the fillet centre, within ten times the
// resolution.
//
// Workload: one call per tangent point on a curve.
#include <cmath>

#include "QZFK3/internal/fkcn1_corner.h"
#include "qz_tolerance.h"

namespace {
// The distance check is ten times as lenient as a coincidence.
constexpr double kRadiusSlack = 10.0;
}

extern "C" int C_fkcn1_cnrdst(const double centre[2], const double t[2], double r) {
  const double d = std::hypot(centre[0] - t[0], centre[1] - t[1]);
  return std::fabs(r - d) > kRadiusSlack * qz::geom::resolution() ? 1 : 0;
}
