// Ellipse record of an ellipse curve, for the ellipse element conversion
// stand-in.
#include "qzfk2.h"

#include <cmath>

#include "qz_curve.h"

using qz::geom::Vec2;

extern "C" void C_fkan1_cvelel(const ElementPointer* curve, double* record, int* status) {
  auto done = [&](int v) {
    if (status != nullptr) *status = v;
  };
  if (record == nullptr) return done(1);
  const auto c = qz::curve::read_curve(curve);
  if (!c) return done(1);
  const auto e = qz::curve::ellipse_of(*c);
  if (!e) return done(1);
  const double a = qz::geom::length(e->a1), b = qz::geom::length(e->a2);
  // The eccentric angle of a point of the ellipse, from the first axis
  // towards the second.
  auto angle = [&](double seg, double t, double& out) {
    if (!std::isfinite(seg) || seg < 1.0 || seg > c->count()) return false;
    const auto at = c->at(static_cast<int>(std::trunc(seg)), t);
    if (!at.ok) return false;
    const Vec2 d = at.p - e->centre;
    out = std::atan2(qz::geom::dot(d, e->a2) / (b * b), qz::geom::dot(d, e->a1) / (a * a));
    return true;
  };
  double s = 0.0, f = 0.0;
  if (!angle(c->range[0], c->range[1], s) || !angle(c->range[2], c->range[3], f)) return done(1);
  while (f <= s) f += qz::geom::kTwoPi;
  record[0] = e->centre.x;
  record[1] = e->centre.y;
  record[2] = a;
  record[3] = b;
  record[4] = std::atan2(e->a1.y, e->a1.x);
  record[5] = s;
  record[6] = f;
  done(0);
}
