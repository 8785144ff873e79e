// Crossing of two stored elements (points, lines, circles, curves,
// multi-lines), read through their own MD slots.
//
// Workload: one call per corner, fillet or dimension vertex; a multi-line
// is scanned once for the segment nearest its reference; a curve is
// searched segment by segment (qz_curve.h), two curves pair by pair of
// segments.
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "qz_curve.h"
#include "qz_element_data.h"
#include "qz_intsc.h"
#include "qz_shape.h"
#include "qzut2.h"

using namespace qz::geom;

namespace {

using ShapeKind = Shape::Kind;

// The element as a point, unbounded line or full circle; a multi-line gives
// the segment nearest to ref (its first segment without a reference).
std::optional<Shape> my_shape(const ElementPointer* e, const double* ref) {
  const auto d = ElementData::open(e);
  if (!d) return std::nullopt;
  if (d->type() != 21) return basic_shape(*d);
  // A multi-line: its segment nearest to ref.
  Shape s;
  const double count = d->real(0);
  if (!(count >= 2.0) || count != std::trunc(count) || 2.0 * count + 1.0 > static_cast<double>(d->reals()))
    return std::nullopt;
  const auto n = static_cast<std::size_t>(count);
  double best = std::numeric_limits<double>::infinity();
  bool found = false;
  for (std::size_t k = 1; k < n; ++k) {
    const Vec2 p{d->real(2 * k - 1), d->real(2 * k)};
    const Vec2 q{d->real(2 * k + 1), d->real(2 * k + 2)};
    Line l;
    if (!line_through(p, q, l)) continue;
    double dist = 0.0;
    if (ref != nullptr) {
      const Vec2 r = load2(ref);
      const double t = std::clamp(l.param(r), l.s, l.e);
      dist = distance(l.at(t), r);
    }
    if (!found || dist < best) {
      best = dist;
      s.line = l;
      found = true;
    }
    if (ref == nullptr) break;
  }
  if (!found) return std::nullopt;
  s.kind = ShapeKind::kLine;
  return s;
}

double my_score(Vec2 p, const double* ra, const double* rb) {
  double s = 0.0;
  if (ra != nullptr) s += std::pow(distance(p, load2(ra)), 2);
  if (rb != nullptr) s += std::pow(distance(p, load2(rb)), 2);
  return s;
}

// The point of `other` that belongs to point p.
std::optional<Vec2> my_point_on(const Shape& other, Vec2 p) {
  switch (other.kind) {
    case ShapeKind::kPoint:
      return other.point;
    case ShapeKind::kLine:
      return other.line.foot(p);
    case ShapeKind::kCircle:
      return circle_point_for(other.circle, p, p);
  }
  return std::nullopt;
}

// The crossings of a curve with a point, line or circle shape.
std::vector<Vec2> my_curve_crossings(const qz::curve::Curve& c, const Shape& other) {
  using qz::curve::Eval;
  std::vector<Vec2> out;
  std::vector<qz::curve::Place> found;
  switch (other.kind) {
    case ShapeKind::kPoint: {
      const auto f = qz::curve::nearest(c, other.point, other.point);
      if (f) out.push_back(f->p);
      return out;
    }
    case ShapeKind::kLine:
      found = qz::curve::places_where(
          c, [&](const Eval& e) { return other.line.signed_distance(e.p); }, resolution());
      break;
    case ShapeKind::kCircle:
      found = qz::curve::places_where(
          c, [&](const Eval& e) { return distance(e.p, other.circle.centre) - std::fabs(other.circle.r); },
          resolution());
      break;
  }
  for (const auto& f : found) out.push_back(f.p);
  return out;
}

}  // namespace

extern "C" void C_intsc_point(const ElementPointer* a, const ElementPointer* b, const double* refA, const double* refB,
                              double* point, int* status) {
  auto done = [&](int v) {
    if (status != nullptr) *status = v;
  };
  if (point == nullptr) return done(2);
  const auto da = ElementData::open(a);
  const auto db = ElementData::open(b);
  if (!da || !db) return done(2);
  if (da->type() == 15 || db->type() == 15) {
    const auto ca = da->type() == 15 ? qz::curve::read_curve(a) : std::nullopt;
    const auto cb = db->type() == 15 ? qz::curve::read_curve(b) : std::nullopt;
    const auto sa = da->type() == 15 ? std::nullopt : my_shape(a, refA);
    const auto sb = db->type() == 15 ? std::nullopt : my_shape(b, refB);
    if ((!ca && !sa) || (!cb && !sb)) return done(2);
    std::vector<Vec2> x;
    if (ca && cb)
      x = qz::curve::crossings(*ca, *cb);
    else
      x = ca ? my_curve_crossings(*ca, *sb) : my_curve_crossings(*cb, *sa);
    if (x.empty()) return done(1);
    std::size_t k = 0;
    for (std::size_t i = 1; i < x.size(); ++i)
      if (my_score(x[i], refA, refB) < my_score(x[k], refA, refB)) k = i;
    store2(point, x[k]);
    return done(0);
  }
  const auto sa = my_shape(a, refA);
  const auto sb = my_shape(b, refB);
  if (!sa || !sb) return done(2);
  std::optional<Vec2> found;
  if (sa->kind == ShapeKind::kPoint) {
    found = my_point_on(*sb, sa->point);
  } else if (sb->kind == ShapeKind::kPoint) {
    found = my_point_on(*sa, sb->point);
  } else if (sa->kind == ShapeKind::kLine && sb->kind == ShapeKind::kLine) {
    found = cross_lines(sa->line, sb->line);
  } else {
    Crossings x;
    if (sa->kind == ShapeKind::kLine)
      x = cross_line_circle(sa->line, sb->circle);
    else if (sb->kind == ShapeKind::kLine)
      x = cross_line_circle(sb->line, sa->circle);
    else
      x = cross_circles(sa->circle, sb->circle);
    if (x.count > 0) {
      int k = 0;
      if (x.count == 2 && my_score(x.p[1], refA, refB) < my_score(x.p[0], refA, refB)) k = 1;
      found = x.p[k];
    }
  }
  if (!found) return done(1);
  store2(point, *found);
  done(0);
}
