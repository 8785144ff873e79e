// Crossings and feet on line and circle records of the intersection
// library.
#include <cmath>

#include "qz_intsc.h"
#include "qzut2.h"
#include "qzut2_status.h"

using namespace qz::geom;

// The foot is fully computed before store2 writes it, so foot may be the same buffer as point.
// There is no status: a null argument leaves foot as it was.
extern "C" void C_intsc_ptxln(const double* point, const double* line, double* foot) {
  if (point == nullptr || line == nullptr || foot == nullptr) return;
  store2(foot, load_line(line).foot(load2(point)));
}

// Halves the sum of the two positions, so (0, 0) and (4, 2) give (2, 1).
extern "C" void C_intsc_ptxpt(const double* p, const double* q, double* out) {
  if (p == nullptr || q == nullptr || out == nullptr) return;
  store2(out, 0.5 * (load2(p) + load2(q)));
}

extern "C" void C_intsc_ptxcr(const double* point, const double* circle, const double* reference, double* foot,
                              int* status) {
  if (point == nullptr || circle == nullptr || foot == nullptr) return my_status(status, 1);
  const Vec2 p = load2(point);
  // Without a reference the point itself decides, which picks its own side of the centre. For
  // radius 2 about the origin and point (5, 0) that is (2, 0), while reference (-3, 0) picks (-2,
  // 0).
  const auto r = circle_point_for(load_circle(circle), p, reference != nullptr ? load2(reference) : p);
  if (!r) return my_status(status, 1);
  store2(foot, *r);
  my_status(status, 0);
}

extern "C" void C_intsc_lnxln(const double* line1, const double* line2, double* point, int* status) {
  if (line1 == nullptr || line2 == nullptr || point == nullptr) return my_status(status, 1);
  const auto x = cross_lines(load_line(line1), load_line(line2));
  if (!x) return my_status(status, 1);
  store2(point, *x);
  my_status(status, 0);
}

// Null arguments share status 2 with parallel lines, so a caller can read point on 0 and 1 but not
// on 2.
extern "C" void C_intsc_lnxln2(const double* line1, const double* line2, double* point, int* status) {
  if (line1 == nullptr || line2 == nullptr || point == nullptr) return my_status(status, 2);
  const Line a = load_line(line1);
  const Line b = load_line(line2);
  const auto x = cross_lines(a, b);
  if (!x) return my_status(status, 2);
  store2(point, *x);
  my_status(status, within(a.param(*x), a.s, a.e) && within(b.param(*x), b.s, b.e) ? 0 : 1);
}

extern "C" void C_intsc_lnxcr(const double* line, const double* circle, const double* reference, double* point,
                              int* status) {
  if (line == nullptr || circle == nullptr || point == nullptr) return my_status(status, 1);
  const Crossings x = cross_line_circle(load_line(line), load_circle(circle));
  if (x.count == 0) return my_status(status, 1);
  // A null reference takes entry 0, the crossing at the smaller line parameter.
  store2(point, x.p[reference != nullptr ? nearest(x, load2(reference)) : 0]);
  my_status(status, 0);
}

extern "C" void C_intsc_lnxcr2(const double* line, const double* circle, double* p1, double* p2, int* status) {
  if (line == nullptr || circle == nullptr || p1 == nullptr || p2 == nullptr) return my_status(status, 1);
  const Crossings x = cross_line_circle(load_line(line), load_circle(circle));
  if (x.count == 0) return my_status(status, 1);
  const Vec2 a = x.p[0];
  // With one touching point p[1] was never filled in, so p[0] serves for both outputs.
  const Vec2 b = x.count == 2 ? x.p[1] : x.p[0];
  store2(p1, a);
  store2(p2, b);
  my_status(status, 0);
}

extern "C" void C_intsc_lnxcr3(const double* line, const double* arc, double* p1, double* p2, int* status) {
  if (line == nullptr || arc == nullptr || p1 == nullptr || p2 == nullptr) return my_status(status, 1);
  const Line l = load_line(line);
  const Circle c = load_circle(arc);
  const Crossings x = cross_line_circle(l, c);
  if (x.count == 0) return my_status(status, 1);
  const Vec2 a = x.p[0];
  const Vec2 b = x.count == 2 ? x.p[1] : x.p[0];
  // A crossing is kept only if it passes both tests: its parameter on the line's range and its
  // angle about the centre on the arc.
  auto keep = [&](Vec2 p) {
    const Vec2 v = p - c.centre;
    return within(l.param(p), l.s, l.e) && on_arc(std::atan2(v.y, v.x), c.s, c.e);
  };
  // A touching point goes to both outputs or neither, so -1 and -2 arise only with two crossings.
  if (x.count == 1) {
    if (!keep(a)) return my_status(status, 2);
    store2(p1, a);
    store2(p2, a);
    return my_status(status, 0);
  }
  const bool ka = keep(a);
  const bool kb = keep(b);
  // Each kept crossing stays in its own slot and the other output is left untouched. A long line y
  // = x through the unit circle with arc 0 to pi/2 meets it at -3pi/4 and pi/4, so only p2 is
  // written and the status is -2.
  if (ka) store2(p1, a);
  if (kb) store2(p2, b);
  my_status(status, ka && kb ? 0 : (ka ? -1 : (kb ? -2 : 2)));
}

extern "C" void C_intsc_crxcr(const double* circle1, const double* circle2, const double* reference, double* point,
                              int* status) {
  if (circle1 == nullptr || circle2 == nullptr || point == nullptr) return my_status(status, 1);
  const Crossings x = cross_circles(load_circle(circle1), load_circle(circle2));
  if (x.count == 0) return my_status(status, 1);
  // With a null reference the argument order matters: swapping the circles reverses the centre
  // direction in cross_circles, so entry 0 becomes the other crossing.
  store2(point, x.p[reference != nullptr ? nearest(x, load2(reference)) : 0]);
  my_status(status, 0);
}

extern "C" void C_intsc_lnsang(const double* line1, const double* line2, double* angle) {
  if (line1 == nullptr || line2 == nullptr || angle == nullptr) return;
  const Vec2 d1 = load_line(line1).dir();
  const Vec2 d2 = load_line(line2).dir();
  double a = std::atan2(cross(d1, d2), dot(d1, d2));
  // Adding or taking half a turn reverses one direction but keeps the same line: 135 degrees
  // becomes -45. The strict test here and the inclusive one below make perpendicular lines give
  // +pi/2 whichever way they run.
  if (a > kPi / 2) a -= kPi;
  if (a <= -kPi / 2) a += kPi;
  *angle = a;
}
