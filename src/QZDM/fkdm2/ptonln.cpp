// One-sided test of a point against a line record.
#include "QZDM/internal/dm_members.h"
#include "qz_tolerance.h"

extern "C" int C_ptonln(const double* line, const double* p) {
  if (line == nullptr || p == nullptr) return 0;
  return line[0] * p[0] + line[1] * p[1] - line[2] >= qz::geom::resolution() ? 1 : 0;
}
