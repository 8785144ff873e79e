// Angle-pair normalisation of an arc's start and end angle, for callers
// that hold the two angles outside an element. One call per arc built.
#include "QZVMI2/internal/geometry.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API int C_merpl_fixcirc(int, int, double* start, double* end) {
  if (start == nullptr || end == nullptr) return 0;
  qz::vmi2::normalise_angle_pair(*start, *end);
  return 0;
}
