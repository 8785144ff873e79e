// Transform of one multi-line item of composite data in place: the item's
// point count c is the double at payload words j and j + 1, its c points of
// four words follow from word j + 2. One call per multi-line item.
#include <array>
#include <cmath>
#include <cstdint>

#include "QZVMI2/internal/payload_words.h"
#include "QZVMI2/internal/transform.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_geom_telem_multiline(const double* from, const double* to, int j, double* count,
                                               const ElementPointer* element) {
  if (count == nullptr || element == nullptr || j < 0) return;
  const auto t = qz::vmi2::transform_of(from, to);
  if (!t || !std::isfinite(*count) || *count < 0.0) return;
  // Only the c points the item holds: a point beyond them would be the
  // next item's words.
  const std::int64_t words = C_mgqry_getdleng(element);
  const std::int64_t c = static_cast<std::int64_t>(std::fmin(*count, static_cast<double>(words)));
  std::array<std::int32_t, 4> run{};
  for (std::int64_t m = 0; m < c; ++m) {
    const std::int64_t at = std::int64_t{j} + 2 + 4 * m;
    if (!qz::vmi2::read_words(element, at, run)) return;
    double p[2];
    qz::vmi2::get_pair(run, 0, p);
    qz::vmi2::transform_point(*t, p);
    qz::vmi2::put_pair(run, 0, p);
    qz::vmi2::write_words(element, at, run);
  }
}
