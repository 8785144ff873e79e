// Rescaling of the length kept in a dimension's sub-data element (real 6 of
// subtype 12, the spacing of its extra dimension lines) when a dimension
// set is transformed. One call per transformed dimension set.
#include <array>
#include <cmath>

#include "QZVMI2/internal/geometry.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_merpl_trsdta(const double* from, const double* to, int type, int subtype,
                                       const ElementPointer* element, int length) {
  if (from == nullptr || to == nullptr || element == nullptr) return;
  const bool dimension = type == 3015 || type == 3016 || type == 3019 || type == 3020 || type == 3021;
  if (!dimension || subtype != 12 || length < 14 || from[4] == 0.0) return;
  // A length: the size of the ratio, so that a mirror does not make the
  // value negative (which would mark the dimension out of scale).
  const double ratio = std::fabs(to[4] / from[4]);
  if (!std::isfinite(ratio) || std::fabs(ratio - 1.0) < qz::vmi2::kScaleRatio) return;
  std::array<double, 1> v{};
  if (!qz::vmi2::read_reals(element, 6, v)) return;
  v[0] *= ratio;
  C_mgrpl_replce(element, 1, 6, v.data());
}
