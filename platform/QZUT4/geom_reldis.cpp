// Shortest distance between two stored elements near two pick points, for
// the normal and symmetric dimensions. Elements are read through their own
// MD slots.
#include <cmath>
#include <optional>

#include "qz_element_data.h"
#include "qz_intsc.h"
#include "qz_shape.h"
#include "qzut2.h"
#include "qzut4.h"

using namespace qz::geom;

namespace {

using Kind = Shape::Kind;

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
    const bool concentric = length(u) <= resolution();
    if (concentric) u = pa - a.circle.centre;  // along the first pick
    const double len = length(u);
    if (len <= resolution()) return std::nullopt;
    u = (1.0 / len) * u;
    // Concentric circles meet the ray through the first pick: centres a
    // hair apart must not tip the pair onto the opposite side.
    if (concentric) {
      return std::pair{a.circle.centre + std::fabs(a.circle.r) * u, b.circle.centre + std::fabs(b.circle.r) * u};
    }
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

// One side of a pair that involves a curve (type 15): the curve itself, or
// the basic shape of a point, line or circle.
struct Side {
  const ElementPointer* element = nullptr;
  std::optional<Shape> shape;  // empty for a curve
};

std::optional<Side> my_side(const ElementPointer* e) {
  const auto d = ElementData::open(e);
  if (!d) return std::nullopt;
  if (d->type() == 15) {
    int st = 1;
    C_splin_spinfo(e, nullptr, nullptr, nullptr, nullptr, nullptr, &st);
    if (st != 0) return std::nullopt;
    return Side{e, std::nullopt};
  }
  auto s = basic_shape(*d);
  if (!s) return std::nullopt;
  return Side{e, s};
}

// The point of side s that belongs to p: the foot on a curve (of equally
// near places the one nearest `ref`), else as my_point_for.
std::optional<Vec2> my_side_point(const Side& s, Vec2 p, Vec2 ref) {
  if (s.shape) return my_point_for(*s.shape, p, ref);
  double in[2], r[2], foot[2];
  store2(in, p);
  store2(r, ref);
  int st = 1;
  C_splin_ptxrp(in, s.element, r, foot, nullptr, nullptr, nullptr, &st);
  if (st != 0) return std::nullopt;
  return load2(foot);
}

// Shortest segment when a curve is involved: alternate feet. Starting from
// the foot of pick1 on the first side, take the foot of that point on the
// second side (near pick2), then the foot of that on the first (near
// pick1), and so on. Each round shortens the segment or keeps it, so it
// settles on the pair of mutual feet nearest the picks: a local minimum of
// the distance (where both ends are smooth, the segment is normal to both).
// The search stops when a round moves the first end by less than a
// thousandth of the resolution, or after 500 rounds.
std::optional<std::pair<Vec2, Vec2>> my_curve_ends(const Side& a, const Side& b, Vec2 pa, Vec2 pb) {
  auto xa = my_side_point(a, pa, pa);
  if (!xa) return std::nullopt;
  std::optional<Vec2> xb;
  for (int round = 0; round < 500; ++round) {
    xb = my_side_point(b, *xa, pb);
    if (!xb) return std::nullopt;
    const auto next = my_side_point(a, *xb, pa);
    if (!next) return std::nullopt;
    const double moved = distance(*next, *xa);
    xa = next;
    if (moved < 1e-3 * resolution()) break;
  }
  xb = my_side_point(b, *xa, pb);
  if (!xb) return std::nullopt;
  return std::pair{*xa, *xb};
}

}  // namespace

extern "C" void C_geom_reldis(const ElementPointer* e1, const ElementPointer* e2, const double* pick1,
                              const double* pick2, double* value, double* p1, double* p2, int* status) {
  auto done = [&](int v) {
    if (status != nullptr) *status = v;
  };
  if (pick1 == nullptr || pick2 == nullptr || value == nullptr || p1 == nullptr || p2 == nullptr) return done(2);
  const auto sa = my_side(e1);
  const auto sb = my_side(e2);
  if (!sa || !sb) return done(2);
  const auto ends = sa->shape && sb->shape ? my_ends(*sa->shape, *sb->shape, load2(pick1), load2(pick2))
                                           : my_curve_ends(*sa, *sb, load2(pick1), load2(pick2));
  if (!ends) return done(1);
  store2(p1, ends->first);
  store2(p2, ends->second);
  *value = distance(ends->first, ends->second);
  done(0);
}
