// Points of a curve found for a point or a line: the foot of a point (the
// nearest point of the curve) and the touching point of a line direction
// (where the curve's tangent is parallel to the line).
//
// Workload: a few calls per corner or offset; each searches every segment
// of the curve once.
#include <cmath>

#include "qz_curve.h"
#include "qzut2.h"
#include "qzut2_status.h"

using namespace qz::curve;

extern "C" void C_splin_ptxrp(const double* point, const ElementPointer* curve, const double* reference,
                              double* foot, double* tangent, int* segment, double* parameter, int* status) {
  if (point == nullptr || foot == nullptr) return my_status(status, 1);
  const Vec2 p = qz::geom::load2(point);
  const Vec2 r = reference != nullptr ? qz::geom::load2(reference) : p;
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return my_status(status, 1);
  const auto c = read_curve(curve);
  if (!c) return my_status(status, 1);
  const auto at = nearest(*c, p, r);
  if (!at) return my_status(status, 1);
  const double len = qz::geom::length(at->d);
  if (tangent != nullptr) {
    if (!(len > qz::geom::kLengthEpsilon)) return my_status(status, 1);
    qz::geom::store2(tangent, (1.0 / len) * at->d);
  }
  qz::geom::store2(foot, at->p);
  if (segment != nullptr) *segment = at->k;
  if (parameter != nullptr) *parameter = at->t;
  my_status(status, 0);
}

extern "C" void C_splin_rpangl(const double* line, const ElementPointer* curve, const double* point,
                               double* result, double* angle, double* place, int* status) {
  if (line == nullptr || point == nullptr || result == nullptr) return my_status(status, 2);
  const Vec2 n{line[0], line[1]};
  const double len = qz::geom::length(n);
  const auto c = read_curve(curve);
  if (!c || !(len > qz::geom::kLengthEpsilon) || !std::isfinite(len)) return my_status(status, 2);
  const Vec2 dir = (1.0 / len) * Vec2{n.y, -n.x};
  // The sine of the angle from the line to the curve's tangent.
  const auto found = places_where(
      *c,
      [&](const Eval& e) {
        const double l = qz::geom::length(e.d);
        return l > qz::geom::kLengthEpsilon ? qz::geom::cross(dir, e.d) / l : std::nan("");
      },
      qz::geom::kAngleEpsilon);
  const Vec2 p = qz::geom::load2(point);
  const Place* best = nullptr;
  for (const Place& f : found)
    if (best == nullptr || qz::geom::distance(f.p, p) < qz::geom::distance(best->p, p)) best = &f;
  if (best == nullptr) return my_status(status, 1);
  qz::geom::store2(result, best->p);
  if (angle != nullptr) *angle = std::atan2(best->d.y, best->d.x);
  if (place != nullptr) {
    place[0] = best->k;
    place[1] = best->t;
  }
  my_status(status, 0);
}
