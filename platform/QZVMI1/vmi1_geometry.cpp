// End points of elements and the segments of multi-lines in the model
// interface stand-in: the segment at a pick, the number of segments and the
// reference line of a side test, the line record and the end points of one
// segment, and the end points and directions of lines, arcs, curves and
// multi-lines, and the owner of a curve. Curves are evaluated by the curve rules of the intersection
// library (qz_curve.h).
//
// Workload: one call per pick, trim or corner; a multi-line is read once
// per call and scanned linearly.
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "qz_curve.h"
#include "qz_geom2d.h"
#include "qzvmi1.h"
#include "vmi1_core.h"

using qz::geom::Line;
using qz::geom::Vec2;

namespace core = qz::vmi1::core;

namespace {

// Writes a refused call's status when the caller gave one.
void refusal_status(int* status, int v) {
  if (status != nullptr) *status = v;
}

// The points of a live multi-line; nullopt when the element is no readable
// multi-line of at least two points.
std::optional<std::vector<Vec2>> my_points(const ElementPointer* e) {
  int type = 0, subtype = 0, shown = 0, words = 0;
  if (C_mgqry_gethdr(e, &type, &subtype, &shown, &words) != 0 || type != 21) return std::nullopt;
  // The payload counts 32-bit words, two to a double; the least multi-line needs 5 reals, the
  // point count plus two coordinate pairs.
  const int reals = words / 2;
  if (reals < 5) return std::nullopt;
  std::vector<double> r(static_cast<std::size_t>(reals));
  if (C_mgqry_retrve(e, reals, 0, r.data()) != 0) return std::nullopt;
  const double count = r[0];
  // The count must be proved whole and within the record before the cast to size_t; the negated
  // comparison also turns away NaN. A count of 3 needs 2 * 3 + 1 = 7 reals, so 14 words.
  if (!(count >= 2.0) || count != std::trunc(count) || 2.0 * count + 1.0 > reals) return std::nullopt;
  const auto n = static_cast<std::size_t>(count);
  std::vector<Vec2> pts(n);
  for (std::size_t k = 0; k < n; ++k) {
    pts[k] = {r[2 * k + 1], r[2 * k + 2]};
    if (!std::isfinite(pts[k].x) || !std::isfinite(pts[k].y)) return std::nullopt;
  }
  return pts;
}

// Distance from p to the bounded segment of line l, and the nearest point.
double my_gap(const Line& l, Vec2 p, Vec2& on) {
  // Clamping the parameter to the segment's own range makes a point beyond an end measure to that
  // end, not to the endless line.
  const double t = std::clamp(l.param(p), l.s, l.e);
  on = l.at(t);
  return qz::geom::distance(on, p);
}

// The segment (1-based) nearest p; 0 when no segment has a record.
int my_nearest(const std::vector<Vec2>& pts, Vec2 p, Line& line, Vec2& on, double& gap) {
  int best = 0;
  gap = std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
    Line l;
    // A skipped pair still uses up its number, so the result keeps matching the point list: if
    // only the first pair gives no line, the next segment is still number 2.
    if (!qz::geom::line_through(pts[k], pts[k + 1], l)) continue;
    Vec2 x;
    const double d = my_gap(l, p, x);
    // The strict comparison keeps the lower number on a tie, so a pick exactly on the corner
    // shared by segments 1 and 2 answers 1.
    if (best == 0 || d < gap) {
      best = static_cast<int>(k) + 1;
      gap = d;
      line = l;
      on = x;
    }
  }
  return best;
}

// Scales v to length 1, (3, 4) becoming (0.6, 0.8). A length that is too short, infinite or NaN
// returns false and leaves out as it was.
bool my_unit(Vec2 v, Vec2& out) {
  const double len = qz::geom::length(v);
  if (!(len > qz::geom::kLengthEpsilon) || !std::isfinite(len)) return false;
  out = (1.0 / len) * v;
  return true;
}

// For arcs and multi-lines both directions follow the run from start to end, so edir points onward
// past the end and not back into the element.
struct Ends {
  Vec2 start, end, sdir, edir;
};

// The curve's range holds a segment number and a parameter for the start, then the same pair for
// the end. An end whose derivative has no usable length refuses the whole curve.
std::optional<Ends> my_curve_ends(const ElementPointer* e) {
  const auto c = qz::curve::read_curve(e);
  if (!c) return std::nullopt;
  auto at = [&](double seg, double t) -> qz::curve::Eval {
    // The bounds are tested on the double because converting a NaN or oversized value to int is
    // undefined. A fraction is dropped: 2.7 evaluates segment 2.
    if (!std::isfinite(seg) || seg < 1.0 || seg > c->count()) return {};
    return c->at(static_cast<int>(std::trunc(seg)), t);
  };
  const auto a = at(c->range[0], c->range[1]);
  const auto b = at(c->range[2], c->range[3]);
  Ends out;
  if (!a.ok || !b.ok || !my_unit(a.d, out.sdir) || !my_unit(b.d, out.edir)) return std::nullopt;
  out.start = a.p;
  out.end = b.p;
  return out;
}

std::optional<Ends> my_ends(const ElementPointer* e) {
  const int type = C_mgqry_getgt(e);
  int t = 0, st = 0, shown = 0, words = 0;
  if (C_mgqry_gethdr(e, &t, &st, &shown, &words) != 0) return std::nullopt;
  Ends out;
  switch (type) {
    case 2:
    case 3: {
      double r[5];
      if (words < 10 || C_mgqry_retrve(e, 5, 0, r) != 0) return std::nullopt;
      for (double v : r)
        if (!std::isfinite(v)) return std::nullopt;
      if (type == 2) {
        const Line l = qz::geom::load_line(r);
        if (!my_unit(l.dir(), out.sdir)) return std::nullopt;
        out.edir = out.sdir;
        out.start = l.at(l.s);
        out.end = l.at(l.e);
      } else {
        const Vec2 c{r[0], r[1]};
        const double rad = std::fabs(r[2]);
        // A sweep of a full turn, within the angle tolerance, reuses the start angle so that both
        // ends come out identical instead of differing by rounding.
        const double e_angle = r[4] - r[3] >= qz::geom::kTwoPi - qz::geom::kAngleEpsilon ? r[3] : r[4];
        out.start = c + rad * Vec2{std::cos(r[3]), std::sin(r[3])};
        out.end = c + rad * Vec2{std::cos(e_angle), std::sin(e_angle)};
        // The tangent is the radius direction turned a quarter turn towards growing angle: (0, 1)
        // at angle 0. It has unit length already.
        out.sdir = {-std::sin(r[3]), std::cos(r[3])};
        out.edir = {-std::sin(e_angle), std::cos(e_angle)};
      }
      return out;
    }
    case 15:
      return my_curve_ends(e);
    case 21: {
      const auto pts = my_points(e);
      if (!pts) return std::nullopt;
      const std::size_t n = pts->size();
      out.start = pts->front();
      out.end = pts->back();
      // The first and last segments that have a direction.
      bool found_s = false, found_e = false;
      // Repeated points at the start are stepped over: for A, A, B the start stays A and its
      // direction comes from the second pair. The scan below does the same backwards from the last
      // point.
      for (std::size_t k = 0; k + 1 < n && !found_s; ++k)
        found_s = !qz::geom::coincident((*pts)[k], (*pts)[k + 1]) && my_unit((*pts)[k + 1] - (*pts)[k], out.sdir);
      for (std::size_t k = n - 1; k > 0 && !found_e; --k)
        found_e = !qz::geom::coincident((*pts)[k - 1], (*pts)[k]) && my_unit((*pts)[k] - (*pts)[k - 1], out.edir);
      if (!found_s || !found_e) return std::nullopt;
      return out;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

extern "C" {

// Status 1 means success and 2 refusal, unlike the end-point calls below, where 0 is success. In
// mode 3 number is an input; in modes 1 and 2 it is written.
void C_meqry_mlmkln(int mode, const ElementPointer* element, double* point, int* number, double* line, int* status) {
  if (!core::given("C_meqry_mlmkln",
                   {{element, "element"}, {point, "point"}, {number, "number"}, {line, "line"}, {status, "status"}})) {
    // The status pointer may itself be the missing argument, so it is tested here before any code
    // writes through it.
    return refusal_status(status, 2);
  }
  auto my_status = [status](int v) { *status = v; };
  const auto pts = my_points(element);
  if (!pts) return my_status(2);
  switch (mode) {
    case 1:
    case 2: {
      const Vec2 p = qz::geom::load2(point);
      Line l;
      Vec2 on;
      double gap = 0.0;
      const int k = my_nearest(*pts, p, l, on, gap);
      if (k == 0) return my_status(2);
      if (mode == 1) {
        const double pick = qz::vmi1::kMultiLinePickMillimetres * 1000.0 * qz::geom::resolution();
        // The distance is tested before anything is stored, so a pick too far away leaves point,
        // number and line unchanged. Mode 2 has no such limit and takes the nearest segment at any
        // distance.
        if (!(gap <= pick)) return my_status(2);
        *number = k;
        qz::geom::store2(point, on);
      } else {
        *number = static_cast<int>(pts->size()) - 1;
      }
      qz::geom::store_line(line, l);
      return my_status(1);
    }
    case 3: {
      const int k = *number;
      Line l;
      // Segment k joins points k - 1 and k of the zero-based list, so 4 points allow k from 1 to
      // 3. The test for k < 1 must come first, as a negative k would turn huge in the cast.
      if (k < 1 || static_cast<std::size_t>(k) >= pts->size() ||
          !qz::geom::line_through((*pts)[static_cast<std::size_t>(k) - 1], (*pts)[static_cast<std::size_t>(k)], l))
        return my_status(2);
      qz::geom::store_line(line, l);
      return my_status(1);
    }
    default:
      return my_status(2);
  }
}

void C_meqry_mlsend(const ElementPointer* element, int segment, double* start, double* end, double* direction,
                    int* status) {
  if (!core::given("C_meqry_mlsend", {{element, "element"}, {start, "start"}, {end, "end"},
                                      {direction, "direction"}, {status, "status"}})) {
    return refusal_status(status, 1);
  }
  const auto pts = my_points(element);
  if (!pts || segment < 1 || static_cast<std::size_t>(segment) >= pts->size()) {
    *status = 1;
    return;
  }
  const Vec2 a = (*pts)[static_cast<std::size_t>(segment) - 1], b = (*pts)[static_cast<std::size_t>(segment)];
  Vec2 u;
  // A segment without length has no direction, so it is refused before any output is written.
  if (qz::geom::coincident(a, b) || !my_unit(b - a, u)) {
    *status = 1;
    return;
  }
  qz::geom::store2(start, a);
  qz::geom::store2(end, b);
  qz::geom::store2(direction, u);
  *status = 0;
}

void C_mgqry_endpts(const ElementPointer* element, double* start, double* end, double* sdir, double* edir,
                    int* status) {
  if (!core::given("C_mgqry_endpts", {{element, "element"}, {start, "start"}, {end, "end"}, {sdir, "sdir"},
                                      {edir, "edir"}, {status, "status"}})) {
    return refusal_status(status, 1);
  }
  // The ends are gathered in full first; on failure only status changes.
  const auto ends = my_ends(element);
  if (!ends) {
    *status = 1;
    return;
  }
  qz::geom::store2(start, ends->start);
  qz::geom::store2(end, ends->end);
  qz::geom::store2(sdir, ends->sdir);
  qz::geom::store2(edir, ends->edir);
  *status = 0;
}

void C_mgqry_ends(const ElementPointer* element, double* start, double* end, int* status) {
  if (!core::given("C_mgqry_ends", {{element, "element"}, {start, "start"}, {end, "end"}, {status, "status"}})) {
    return refusal_status(status, 1);
  }
  // C_mgqry_endpts requires both direction arguments, so they are received here and dropped. An
  // element whose end directions cannot be found therefore fails here too.
  double sdir[2], edir[2];
  C_mgqry_endpts(element, start, end, sdir, edir, status);
}

// Returns 0 when the curve is of type 15 and passes the pointer check, and the curve is then its
// own owner; otherwise 1, with owner untouched.
int C_meqry_splchk(const ElementPointer* curve, int /*mode*/, ElementPointer* owner) {
  if (!core::given("C_meqry_splchk", {{curve, "curve"}, {owner, "owner"}}) || C_mgqry_getgt(curve) != 15) return 1;
  int status = 1;
  C_mgqry_ptrchk(curve, &status);
  if (status != 0) return 1;
  *owner = *curve;
  return 0;
}

}  // extern "C"
