// Coincidence of two points and parallelism of two directions against the
// length resolution, as corner modify compares the ends of existing
// corners.
//
// Workload: a few calls per corner examined.
#include <cmath>

#include "QZFK3/internal/fkcn1_steps.h"
#include "qz_tolerance.h"

extern "C" int C_fkcn1_cnchkxy(const double p[2], const double q[2]) {
  const double e = qz::geom::resolution();
  const double dx = std::fabs(p[0] - q[0]);
  const double dy = std::fabs(p[1] - q[1]);
  return dx < e && dy < e ? 0 : 1;
}

extern "C" int C_fkcn1_cnchkvct(const double u[2], const double v[2]) {
  const double k = v[1] * u[0] - u[1] * v[0];
  return std::fabs(k) <= qz::geom::resolution() ? 0 : 1;
}
