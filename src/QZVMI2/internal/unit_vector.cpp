// Unit vectors inside element data (see unit_vector.h).
#include "QZVMI2/internal/unit_vector.h"

#include <array>
#include <cmath>
#include <span>

#include "QZVMI2/internal/geometry.h"
#include "qzvmi2.h"

namespace qz::vmi2 {

void make_unit_vector(const ElementPointer* e, int index, int n) {
  if (n < 2 || n > 3) return;
  std::array<double, 3> v{};
  const std::span<double> part(v.data(), static_cast<std::size_t>(n));
  if (!read_reals(e, index, part)) return;
  double sum = 0.0;
  for (double x : part) sum += x * x;
  const double length = std::sqrt(sum);
  if (length == 0.0 || !std::isfinite(length)) return;
  std::array<double, 3> u{};
  bool same = true;
  for (int k = 0; k < n; ++k) {
    u[k] = v[k] / length;
    same = same && u[k] == v[k];
  }
  // A vector that is already a unit vector is left alone, so that a model
  // normalisation over sound data marks nothing changed.
  if (!same) C_mgrpl_replce(e, n, index, u.data());
}

}  // namespace qz::vmi2
