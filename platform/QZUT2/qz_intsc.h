// Crossings of line and circle records, shared by the record functions and
// the element crossing of the intersection library. Tolerances from
// qz_tolerance.h only.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "qz_geom2d.h"

namespace qz::geom {

// Up to two crossing points.
struct Crossings {
  int count = 0;
  Vec2 p[2];
};

// Crossing of two unbounded lines; nullopt when parallel.
inline std::optional<Vec2> cross_lines(const Line& l1, const Line& l2) {
  const double det = cross(l1.n, l2.n);
  if (parallel_units(det)) return std::nullopt;
  return Vec2{(l1.c * l2.n.y - l2.c * l1.n.y) / det, (l1.n.x * l2.c - l2.n.x * l1.c) / det};
}

// Crossings of an unbounded line with a full circle, ordered by the line
// parameter; a touching line (gap within the resolution) gives one point.
inline Crossings cross_line_circle(const Line& l, const Circle& c) {
  Crossings out;
  const double d = l.signed_distance(c.centre);
  const double r = std::fabs(c.r);
  const Vec2 f = l.foot(c.centre);
  if (std::fabs(d) > r + resolution()) return out;
  if (std::fabs(std::fabs(d) - r) <= resolution()) {
    out.count = 1;
    out.p[0] = f;
    return out;
  }
  const double h = std::sqrt(std::max(0.0, r * r - d * d));
  out.count = 2;
  out.p[0] = f - h * l.dir();
  out.p[1] = f + h * l.dir();
  return out;
}

// Crossings of two full circles; concentric circles give none.
inline Crossings cross_circles(const Circle& a, const Circle& b) {
  Crossings out;
  const Vec2 v = b.centre - a.centre;
  const double dist = length(v);
  const double ra = std::fabs(a.r), rb = std::fabs(b.r);
  const double res = resolution();
  if (dist <= res) return out;
  if (dist > ra + rb + res || dist < std::fabs(ra - rb) - res) return out;
  const Vec2 u = (1.0 / dist) * v;
  if (std::fabs(dist - (ra + rb)) <= res || std::fabs(dist - std::fabs(ra - rb)) <= res) {
    // Touching: the point on the line of centres.
    const double along = std::fabs(dist - (ra + rb)) <= res ? ra : (ra >= rb ? ra : -ra);
    out.count = 1;
    out.p[0] = a.centre + along * u;
    return out;
  }
  const double along = (ra * ra - rb * rb + dist * dist) / (2.0 * dist);
  const double h = std::sqrt(std::max(0.0, ra * ra - along * along));
  const Vec2 base = a.centre + along * u;
  out.count = 2;
  out.p[0] = base + h * perp(u);
  out.p[1] = base - h * perp(u);
  return out;
}

// The point of the circle on the line from the centre through `point` that
// is nearer to `ref`; nullopt when the point lies at the centre (within the
// resolution) or the radius is not above the resolution.
inline std::optional<Vec2> circle_point_for(const Circle& c, Vec2 point, Vec2 ref) {
  const Vec2 v = point - c.centre;
  const double len = length(v);
  const double r = std::fabs(c.r);
  if (len <= resolution() || r <= resolution()) return std::nullopt;
  const Vec2 u = (1.0 / len) * v;
  const Vec2 p1 = c.centre + r * u;
  const Vec2 p2 = c.centre - r * u;
  return distance(p2, ref) < distance(p1, ref) ? p2 : p1;
}

// Index of the crossing nearest to ref (the first on a tie).
inline int nearest(const Crossings& x, Vec2 ref) {
  if (x.count < 2) return 0;
  return distance(x.p[1], ref) < distance(x.p[0], ref) ? 1 : 0;
}

}  // namespace qz::geom
