// Interval sorting of a straight dimension-line member against two
// crossing points: the points become parameters along the member's line.
//
// Workload: one call per dimension cleared or tested; constant work.
#include "QZDM/internal/clearance.h"
#include "qzdm.h"

QZ_EXTERN_C QZ_API int C_fkdm2_answitl(double* piece, const double* p1, const double* p2, int subtype) {
  if (piece == nullptr || p1 == nullptr || p2 == nullptr) return 3;
  const double a = qz::dm::line_param(piece, {p1[0], p1[1]});
  const double b = qz::dm::line_param(piece, {p2[0], p2[1]});
  return C_fkdm2_answitx(piece, a, b, subtype);
}
