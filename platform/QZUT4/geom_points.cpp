// Point and line-record operations of the geometry library: the line
// through two points, the nearer of two points, the foot of a position on a
// line and the point of a circle at an angle.
#include <cmath>

#include "qz_geom2d.h"
#include "qzut4.h"

using qz::geom::Line;
using qz::geom::load2;
using qz::geom::store2;
using qz::geom::Vec2;

extern "C" void C_geom_ptlpt(const double* p, const double* q, double* line, int* status) {
  int st = 1;
  Line l;
  if (p != nullptr && q != nullptr && line != nullptr && qz::geom::line_through(load2(p), load2(q), l)) {
    qz::geom::store_line(line, l);
    st = 0;
  }
  if (status != nullptr) *status = st;
}

extern "C" int C_geom_nearpt(const double* a, const double* b, const double* ref, int* k) {
  int which = 0;
  if (a != nullptr && b != nullptr && ref != nullptr) {
    const Vec2 r = load2(ref);
    which = qz::geom::distance(load2(b), r) < qz::geom::distance(load2(a), r) ? 2 : 1;
  }
  if (k != nullptr) *k = which;
  return which;
}

extern "C" void C_geom_ptnear(const double* a, const double* b, const double* ref, double* out) {
  if (out == nullptr) return;
  const int k = C_geom_nearpt(a, b, ref, nullptr);
  if (k == 0) return;
  store2(out, load2(k == 1 ? a : b));
}

extern "C" void C_geom_ptmln(const double* position, const double* line, double* p) {
  if (position == nullptr || line == nullptr || p == nullptr) return;
  store2(p, qz::geom::load_line(line).foot(load2(position)));
}

extern "C" void C_geom_ggarcxy2(const double* arc, double angle, double* point) {
  if (arc == nullptr || point == nullptr) return;
  const qz::geom::Circle c = qz::geom::load_circle(arc);
  store2(point, c.centre + c.r * Vec2{std::cos(angle), std::sin(angle)});
}
