// The ellipse of an ellipse curve (subtype 1): its centre and axes, as
// circle data (centre, semi-axis lengths and angle) and as semi-axis
// vectors.
//
// Workload: one call per ellipse offset or corner.
#include <cmath>

#include "qz_curve.h"
#include "qzut2.h"
#include "qzut2_status.h"

using namespace qz::curve;

namespace {
std::optional<Ellipse> my_ellipse(const ElementPointer* curve) {
  const auto c = read_curve(curve);
  if (!c) return std::nullopt;
  return ellipse_of(*c);
}
}  // namespace

extern "C" void C_splin_cvrpel(const ElementPointer* curve, double* data, int* status) {
  const auto e = data != nullptr ? my_ellipse(curve) : std::nullopt;
  if (!e) return my_status(status, 1);
  data[0] = e->centre.x;
  data[1] = e->centre.y;
  data[2] = qz::geom::length(e->a1);
  data[3] = qz::geom::length(e->a2);
  data[4] = std::atan2(e->a1.y, e->a1.x);
  my_status(status, 0);
}

extern "C" void C_splin_cvrpe2(const ElementPointer* curve, double* ellipse, int* status) {
  const auto e = ellipse != nullptr ? my_ellipse(curve) : std::nullopt;
  if (!e) return my_status(status, 1);
  qz::geom::store2(ellipse, e->centre);
  qz::geom::store2(ellipse + 2, e->a1);
  qz::geom::store2(ellipse + 4, e->a2);
  my_status(status, 0);
}
