// Coincidence of two points within the length resolution.
#include "qz_tolerance.h"
#include "qzdm.h"

QZ_EXTERN_C QZ_API int C_fkdm1_dmclsp(const double* a, const double* b) {
  if (a == nullptr || b == nullptr) return 1;
  return qz::geom::same_length(a[0], b[0]) && qz::geom::same_length(a[1], b[1]) ? 0 : 1;
}
