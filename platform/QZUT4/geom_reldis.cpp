// Shortest distance between two stored elements near two pick points, for
// the normal and symmetric dimensions. Elements are read through their own
// MD slots.
#include <cmath>
#include <optional>

#include "qz_element_data.h"
#include "qz_intsc.h"
#include "qz_shape.h"
#include "qzut4.h"

using namespace qz::geom;

namespace {

using Kind = Shape::Kind;

std::optional<Shape> my_shape(const ElementPointer* e) {
  const auto d = ElementData::open(e);
  return d ? basic_shape(*d) : std::nullopt;
}

// The point of shape s that belongs to point p (near `pick` for a circle).
std::optional<Vec2> my_point_for(const Shape& s, Vec2 p, Vec2 pick) {
  switch (s.kind) {
    case Kind::kPoint:
      return s.point;
    case Kind::kLine:
      return s.line.foot(p);
    case Kind::kCircle:
      return circle_point_for(s.circle, p, pick);
  }
  return std::nullopt;
}

// Ends (on a, on b) of the shortest segment between a and b near the picks.
std::optional<std::pair<Vec2, Vec2>> my_ends(const Shape& a, const Shape& b, Vec2 pa, Vec2 pb) {
  if (a.kind == Kind::kPoint) {
    const auto q = my_point_for(b, a.point, a.point);
    if (!q) return std::nullopt;
    return std::pair{a.point, *q};
  }
  if (b.kind == Kind::kPoint) {
    const auto q = my_point_for(a, b.point, b.point);
    if (!q) return std::nullopt;
    return std::pair{*q, b.point};
  }
  if (a.kind == Kind::kLine && b.kind == Kind::kLine) {
    const Vec2 p1 = a.line.foot(pa);
    return std::pair{p1, b.line.foot(p1)};
  }
  if (a.kind == Kind::kCircle && b.kind == Kind::kCircle) {
    Vec2 u = b.circle.centre - a.circle.centre;
    if (length(u) <= resolution()) u = pa - a.circle.centre;  // concentric: along the first pick
    const double len = length(u);
    if (len <= resolution()) return std::nullopt;
    u = (1.0 / len) * u;
    // Of the points c1 ± r1·u and c2 ± r2·u, the closest pair.
    std::pair<Vec2, Vec2> best;
    double best_d = -1.0;
    for (double s1 : {1.0, -1.0}) {
      for (double s2 : {1.0, -1.0}) {
        const Vec2 q1 = a.circle.centre + (s1 * std::fabs(a.circle.r)) * u;
        const Vec2 q2 = b.circle.centre + (s2 * std::fabs(b.circle.r)) * u;
        const double d = distance(q1, q2);
        if (best_d < 0.0 || d < best_d) {
          best_d = d;
          best = {q1, q2};
        }
      }
    }
    return best;
  }
  // A line and a circle, in either order.
  const bool line_first = a.kind == Kind::kLine;
  const Line& l = line_first ? a.line : b.line;
  const Circle& c = line_first ? b.circle : a.circle;
  const Vec2 circle_pick = line_first ? pb : pa;
  const Vec2 f = l.foot(c.centre);
  // Along the perpendicular from the centre, on the side of the line; a line
  // through the centre takes the side of the circle's pick.
  const bool through = distance(f, c.centre) <= resolution();
  const auto pc = through ? circle_point_for(c, circle_pick, circle_pick) : circle_point_for(c, f, f);
  if (!pc) return std::nullopt;
  const Vec2 pl = l.foot(*pc);
  return line_first ? std::pair{pl, *pc} : std::pair{*pc, pl};
}

}  // namespace

extern "C" void C_geom_reldis(const ElementPointer* e1, const ElementPointer* e2, const double* pick1,
                              const double* pick2, double* value, double* p1, double* p2, int* status) {
  auto done = [&](int v) {
    if (status != nullptr) *status = v;
  };
  if (pick1 == nullptr || pick2 == nullptr || value == nullptr || p1 == nullptr || p2 == nullptr) return done(2);
  const auto a = my_shape(e1);
  const auto b = my_shape(e2);
  if (!a || !b) return done(2);
  const auto ends = my_ends(*a, *b, load2(pick1), load2(pick2));
  if (!ends) return done(1);
  store2(p1, ends->first);
  store2(p2, ends->second);
  *value = distance(ends->first, ends->second);
  done(0);
}
