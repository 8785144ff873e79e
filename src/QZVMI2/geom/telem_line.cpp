// Transform of one line record of composite data (a, b, c, s, e) from one
// axis system to another. One call per line item of a transformed element.
#include "QZVMI2/internal/transform.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_geom_telem_line(const double* from, const double* to, double* record) {
  if (record == nullptr) return;
  if (const auto t = qz::vmi2::transform_of(from, to)) qz::vmi2::transform_line(*t, record);
}
