// Position of a point along a line: where r projects on the line from q to
// p. The comparison uses an absolute tolerance in squared model units, as
// the callers' pick tests expect.
#include <cmath>

#include "qzvmi2.h"

namespace {
// Dot products below this (squared model units) count as zero.
constexpr double kSquaredTolerance = 0.00001;
}

QZ_EXTERN_C QZ_API int C_mgers_online(const double p[2], const double q[2], const double r[2]) {
  const double dx = p[0] - q[0], dy = p[1] - q[1];
  const double s1 = dx * dx + dy * dy;
  const double s2 = (r[0] - q[0]) * dx + (r[1] - q[1]) * dy;
  if (std::fabs(s1) < kSquaredTolerance) return 1;
  if (std::fabs(s2) < kSquaredTolerance) return 2;
  if (s1 * s2 < 0) return 0;
  return std::fabs(s1) >= std::fabs(s2) ? 4 : 3;
}
