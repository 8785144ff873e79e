// Transform of one circle or arc record of composite data (x, y, r, s, e)
// from one axis system to another. One call per circle item.
#include "QZVMI2/internal/transform.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_geom_telem_circle(const double* from, const double* to, double* record) {
  if (record == nullptr) return;
  if (const auto t = qz::vmi2::transform_of(from, to)) qz::vmi2::transform_circle(*t, record);
}
