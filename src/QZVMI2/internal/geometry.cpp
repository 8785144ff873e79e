// Geometry rules of the model layer (see geometry.h).
#include "QZVMI2/internal/geometry.h"

#include "qz_geom2d.h"
#include "qz_tolerance.h"
#include "qzincl.h"
#include "qzvmi1.h"

namespace qz::vmi2 {

double length_resolution() { return qz::geom::resolution(); }

double minimum_extent() { return UNITS.real(16); }

void normalise_angle_pair(double& s, double& e) { qz::geom::normalise_angle_pair(s, e); }

bool read_reals(const ElementPointer* e, int i, std::span<double> out) {
  // The size limit keeps the cast to int from overflowing. The null test and the refusal of
  // negative positions come before the retrieve call, so out stays untouched in those cases.
  if (e == nullptr || i < 0 || out.size() > 0x3FFFFFFF) return false;
  return C_mgqry_retrve(e, static_cast<int>(out.size()), i, out.data()) == 0;
}

}  // namespace qz::vmi2
