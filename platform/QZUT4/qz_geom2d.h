// Inline two-dimensional geometry shared by the geometry utilities (QZUT4 and
// QZUT2): points and vectors, the line and circle records stored in element
// data, axis records and the arc angle-pair rule. Tolerances come from
// qz_tolerance.h only.
//
// Stored records (doubles):
//   line   (a, b, c, s, e): unit normal (a, b); the line is a·x + b·y = c; the
//          running direction is (b, -a); s and e are the parameters of the
//          start and end point along it, the parameter of a point X being
//          b·X.x - a·X.y, so the point at parameter t is c·(a, b) + t·(b, -a).
//   circle (x, y, r, s, e): centre, radius, start and end angle in radians;
//          the arc runs counter-clockwise from s to e.
//   axis   (ox, oy, cos, sin, scale): an axis system whose x axis runs along
//          (cos, sin) from the origin and whose unit is |scale| model units.
//          A negative scale marks a left-handed (mirrored) system: its y axis
//          is the x axis turned by -90 degrees instead of +90. A point with
//          local coordinates l lies at o + |scale|·R(θ)·diag(1, ±1)·l.
//
// Workload: called per point of every transformed or intersected element;
// everything here is inline and allocation-free.
#pragma once

#include <cmath>
#include <cstddef>
#include <utility>

#include "qz_tolerance.h"

namespace qz::geom {

struct Vec2 {
  double x = 0.0;
  double y = 0.0;
};

inline Vec2 load2(const double* p) { return {p[0], p[1]}; }
inline void store2(double* p, Vec2 v) {
  p[0] = v.x;
  p[1] = v.y;
}
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(double k, Vec2 v) { return {k * v.x, k * v.y}; }
inline double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline double cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline double length(Vec2 v) { return std::hypot(v.x, v.y); }
inline double distance(Vec2 a, Vec2 b) { return length(a - b); }
// v turned by +90 degrees.
inline Vec2 perp(Vec2 v) { return {-v.y, v.x}; }
// Points coincide when both coordinates differ by at most the resolution.
inline bool coincident(Vec2 a, Vec2 b) { return same_length(a.x, b.x) && same_length(a.y, b.y); }

// ---- line records ----
struct Line {
  Vec2 n;        // unit normal (a, b)
  double c = 0;  // n·X = c
  double s = 0;  // start parameter
  double e = 0;  // end parameter
  Vec2 dir() const { return {n.y, -n.x}; }
  double param(Vec2 p) const { return dot(dir(), p); }
  Vec2 at(double t) const { return c * n + t * dir(); }
  Vec2 foot(Vec2 p) const { return p - (dot(n, p) - c) * n; }
  double signed_distance(Vec2 p) const { return dot(n, p) - c; }
};
inline Line load_line(const double* r) { return {{r[0], r[1]}, r[2], r[3], r[4]}; }
inline void store_line(double* r, const Line& l) {
  r[0] = l.n.x;
  r[1] = l.n.y;
  r[2] = l.c;
  r[3] = l.s;
  r[4] = l.e;
}
// The line from p to q (p at the start parameter, q at the end); false when
// the points coincide within the resolution.
inline bool line_through(Vec2 p, Vec2 q, Line& out) {
  const Vec2 d = q - p;
  const double len = length(d);
  if (coincident(p, q) || len <= kLengthEpsilon) return false;
  Line l;
  l.n = (1.0 / len) * perp(d);
  l.c = dot(l.n, p);
  l.s = l.param(p);
  l.e = l.param(q);
  out = l;
  return true;
}
// True when parameter t lies in [lo, hi] (either order) within the resolution.
inline bool within(double t, double lo, double hi) {
  if (lo > hi) std::swap(lo, hi);
  const double r = resolution();
  return t >= lo - r && t <= hi + r;
}

// ---- circles ----
struct Circle {
  Vec2 centre;
  double r = 0;
  double s = 0;
  double e = 0;
};
inline Circle load_circle(const double* r) { return {{r[0], r[1]}, r[2], r[3], r[4]}; }

// Brings angle a into [from, from + 2 pi).
inline double angle_from(double a, double from) {
  double d = std::fmod(a - from, kTwoPi);
  if (d < 0.0) d += kTwoPi;
  if (d >= kTwoPi) d = 0.0;
  return from + d;
}
// True when the angle of direction v from an arc's centre lies on the arc
// s..e (counter-clockwise), within kAngleEpsilon; a span of 2 pi or more is
// the full circle.
inline bool on_arc(double angle, double s, double e) {
  if (e - s >= kTwoPi - kAngleEpsilon) return true;
  const double t = angle_from(angle, s - kAngleEpsilon);
  return t <= e + kAngleEpsilon;
}

// The angle-pair rule of stored arcs: start within one turn of the origin,
// start below end, at most one turn apart (a full circle is 0 .. 2 pi).
inline void normalise_angle_pair(double& s, double& e) {
  if (s < -kPi) {
    const double k = std::trunc(-((s - kPi) / kTwoPi));
    s += kTwoPi * k;
    e += kTwoPi * k;
  } else if (e > kTwoPi) {
    const double k = std::trunc(s / kTwoPi);
    s -= kTwoPi * k;
    e -= kTwoPi * k;
  }
  if (e - s > 6.283285307179586) e -= kTwoPi;
  if (e > s) {
    if (s >= kPi) {
      s -= kTwoPi;
      e -= kTwoPi;
    }
  } else {
    if (s > kPi)
      s -= kTwoPi;
    else
      e += kTwoPi;
  }
}

// ---- axis records ----
struct Axis {
  Vec2 origin;
  Vec2 x_axis;       // unit (cos, sin)
  double unit = 1;   // |scale|
  double hand = 1;   // +1 right-handed, -1 mirrored (negative scale)

  // Model point of local point l, and back.
  Vec2 to_model(Vec2 l) const { return origin + unit * rotate_in(l); }
  Vec2 to_local(Vec2 p) const { return (1.0 / unit) * rotate_out(p - origin); }
  // Model vector of local vector v (scaled), and back.
  Vec2 vec_to_model(Vec2 v) const { return unit * rotate_in(v); }
  Vec2 vec_to_local(Vec2 v) const { return (1.0 / unit) * rotate_out(v); }
  // Directions, without the scale.
  Vec2 dir_to_model(Vec2 v) const { return rotate_in(v); }
  Vec2 dir_to_local(Vec2 v) const { return rotate_out(v); }
  // Angle of the x axis.
  double angle() const { return std::atan2(x_axis.y, x_axis.x); }

 private:
  Vec2 rotate_in(Vec2 l) const {
    const double ly = hand * l.y;
    return {x_axis.x * l.x - x_axis.y * ly, x_axis.y * l.x + x_axis.x * ly};
  }
  Vec2 rotate_out(Vec2 v) const {
    return {x_axis.x * v.x + x_axis.y * v.y, hand * (-x_axis.y * v.x + x_axis.x * v.y)};
  }
};

// Reads an axis record; false (and out untouched) when it is degenerate: a
// null pointer, a value that is not finite, a (cos, sin) pair or a scale of
// size at most kLengthEpsilon.
inline bool load_axis(const double* r, Axis& out) {
  if (r == nullptr) return false;
  for (int i = 0; i < 5; ++i)
    if (!std::isfinite(r[i])) return false;
  const double h = std::hypot(r[2], r[3]);
  if (h <= kLengthEpsilon || std::fabs(r[4]) <= kLengthEpsilon) return false;
  out.origin = {r[0], r[1]};
  out.x_axis = {r[2] / h, r[3] / h};
  out.unit = std::fabs(r[4]);
  out.hand = r[4] < 0.0 ? -1.0 : 1.0;
  return true;
}

// The map from axis system `from` to axis system `to`: geometry fixed in the
// first system is carried to the same place in the second.
struct AxisMap {
  Axis from;
  Axis to;
  Vec2 point(Vec2 p) const { return to.to_model(from.to_local(p)); }
  Vec2 vector(Vec2 v) const { return to.vec_to_model(from.vec_to_local(v)); }
  Vec2 direction(Vec2 v) const { return to.dir_to_model(from.dir_to_local(v)); }
  // Length factor |to scale| / |from scale|.
  double scale() const { return to.unit / from.unit; }
  // -1 when the map mirrors (the two systems differ in handedness).
  double hand() const { return from.hand * to.hand; }
  // The image angle of a direction angle a.
  double angle(double a) const { return to.angle() + hand() * (a - from.angle()); }
};

inline bool load_axis_map(const double* from, const double* to, AxisMap& out) {
  AxisMap m;
  if (!load_axis(from, m.from) || !load_axis(to, m.to)) return false;
  out = m;
  return true;
}

}  // namespace qz::geom
