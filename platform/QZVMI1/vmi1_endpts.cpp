// End points and end directions of a stored point, line, arc or curve, read
// straight from its data (curves through the curve evaluation of the curve
// library).
//
// Workload: one call per member whose ends a command needs.
#include <cmath>

#include "qz_element_data.h"
#include "qz_tolerance.h"
#include "qzut2.h"
#include "qzvmi1.h"

namespace {

void my_unit(double* v) {
  const double len = std::hypot(v[0], v[1]);
  if (len > qz::geom::kLengthEpsilon) {
    v[0] /= len;
    v[1] /= len;
  } else {
    v[0] = v[1] = 0.0;
  }
}

// Point and unit direction of a curve at a place: the direction from a
// short step along the segment, backwards at its end.
bool my_curve_end(const ElementPointer* curve, int segment, double t, double* p, double* dir) {
  double bay[QZ_BAY_REALS];
  int st = 1;
  C_splin_getbay(curve, segment, bay, &st);
  if (st != 0) return false;
  C_splin_blnbay(bay, bay);
  const double tc = std::fmin(1.0, std::fmax(0.0, t));
  const double h = 1e-7;
  const double a = tc + h <= 1.0 ? tc : tc - h;
  double q0[2], q1[2];
  int s0 = 1, s1 = 1, s2 = 1;
  C_splin_baypt(tc, bay, p, &s0);
  C_splin_baypt(a, bay, q0, &s1);
  C_splin_baypt(a + h, bay, q1, &s2);
  if (s0 != 0 || s1 != 0 || s2 != 0) return false;
  dir[0] = q1[0] - q0[0];
  dir[1] = q1[1] - q0[1];
  my_unit(dir);
  return true;
}

}  // namespace

extern "C" void C_mgqry_endpts(const ElementPointer* element, double* p1, double* p2, double* t1, double* t2,
                               int* status) {
  auto done = [&](int v) {
    if (status != nullptr) *status = v;
  };
  int live = 1;
  C_mgqry_ptrchk(element, &live);
  if (live != 0 || p1 == nullptr || p2 == nullptr) return done(1);
  const auto d = qz::geom::ElementData::open(element);
  if (!d) return done(1);
  double a[2], b[2], ta[2] = {0.0, 0.0}, tb[2] = {0.0, 0.0};
  switch (d->type()) {
    case 1:
      if (d->reals() < 2) return done(1);
      a[0] = b[0] = d->real(0);
      a[1] = b[1] = d->real(1);
      break;
    case 2: {
      if (d->reals() < 5) return done(1);
      const double n0 = d->real(0), n1 = d->real(1), c = d->real(2), s = d->real(3), e = d->real(4);
      a[0] = c * n0 + s * n1;
      a[1] = c * n1 - s * n0;
      b[0] = c * n0 + e * n1;
      b[1] = c * n1 - e * n0;
      // Along the line from the start position to the end position.
      const double sense = e < s ? -1.0 : 1.0;
      ta[0] = tb[0] = sense * n1;
      ta[1] = tb[1] = -sense * n0;
      break;
    }
    case 3: {
      if (d->reals() < 5) return done(1);
      const double x = d->real(0), y = d->real(1), r = d->real(2), s = d->real(3), e = d->real(4);
      a[0] = x + r * std::cos(s);
      a[1] = y + r * std::sin(s);
      b[0] = x + r * std::cos(e);
      b[1] = y + r * std::sin(e);
      ta[0] = -std::sin(s);
      ta[1] = std::cos(s);
      tb[0] = -std::sin(e);
      tb[1] = std::cos(e);
      break;
    }
    case 15: {
      int n = 0, f = 0, l = 0, st = 1;
      double pf = 0.0, pl = 0.0;
      C_splin_spinfo(element, &n, &f, &pf, &l, &pl, &st);
      if (st != 0 || !my_curve_end(element, f, pf, a, ta) || !my_curve_end(element, l, pl, b, tb)) return done(1);
      break;
    }
    default:
      return done(1);
  }
  for (double v : {a[0], a[1], b[0], b[1]}) {
    if (!std::isfinite(v)) return done(1);
  }
  p1[0] = a[0];
  p1[1] = a[1];
  p2[0] = b[0];
  p2[1] = b[1];
  if (t1 != nullptr) {
    t1[0] = ta[0];
    t1[1] = ta[1];
  }
  if (t2 != nullptr) {
    t2[0] = tb[0];
    t2[1] = tb[1];
  }
  done(0);
}
