// Closed point curves of the intersection library: whether a point lies
// inside a curve of type 15 and subtype 3, and whether two such curves
// cross. A subtype-3 curve is read as its shown range (reals 0 to 3) and the
// points after it (reals 4 on, as many whole points as the payload holds),
// joined in order and closed from the last point back to the first.
//
// Workload: outlines of a few dozen points; both tests are linear, the
// crossing test quadratic in the point counts.
#include <cmath>
#include <vector>

#include "qz_geom2d.h"
#include "qzut2.h"
#include "qzvmi1.h"

namespace {

using qz::geom::Vec2;

// The points of a readable subtype-3 curve; empty when it is none.
std::vector<Vec2> my_points(const ElementPointer* curve) {
  std::vector<Vec2> pts;
  int type = 0, subtype = 0, shown = 0, words = 0;
  if (curve == nullptr || C_mgqry_gethdr(curve, &type, &subtype, &shown, &words) != 0) return pts;
  if (type != 15 || subtype != 3 || words < 8 + 4) return pts;
  const int reals = words / 2;
  std::vector<double> r(static_cast<std::size_t>(reals));
  if (C_mgqry_retrve(curve, reals, 0, r.data()) != 0) return pts;
  for (int k = 4; k + 1 < reals; k += 2) {
    pts.push_back({r[static_cast<std::size_t>(k)], r[static_cast<std::size_t>(k) + 1]});
  }
  return pts;
}

// Even-odd rule on the closed polygon.
bool my_inside(const std::vector<Vec2>& poly, Vec2 p) {
  bool in = false;
  const std::size_t n = poly.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vec2 a = poly[i], b = poly[j];
    if ((a.y > p.y) != (b.y > p.y)) {
      const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (p.x < x) in = !in;
    }
  }
  return in;
}

// Crossing of two segments (touching ends within the resolution count).
bool my_segments_cross(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Vec2& at) {
  const Vec2 r = b - a, s = d - c;
  const double lr = qz::geom::length(r), ls = qz::geom::length(s);
  if (lr <= qz::geom::kLengthEpsilon || ls <= qz::geom::kLengthEpsilon) return false;
  const double den = qz::geom::cross(r, s);
  if (std::fabs(den) / (lr * ls) <= qz::geom::kAngleEpsilon) return false;  // parallel: no single crossing
  const double t = qz::geom::cross(c - a, s) / den;
  const double u = qz::geom::cross(c - a, r) / den;
  const double tol_t = lr > 0 ? qz::geom::resolution() / lr : 0.0;
  const double tol_u = ls > 0 ? qz::geom::resolution() / ls : 0.0;
  if (t < -tol_t || t > 1 + tol_t || u < -tol_u || u > 1 + tol_u) return false;
  at = a + t * r;
  return true;
}

}  // namespace

extern "C" {

int C_intsc_insect(const ElementPointer* curve, const double* point) {
  if (point == nullptr) return 0;
  const std::vector<Vec2> poly = my_points(curve);
  if (poly.size() < 3) return 0;
  return my_inside(poly, {point[0], point[1]}) ? 1 : 0;
}

void C_splin_rpxrp(const ElementPointer* a, const ElementPointer* b, double* point, int* status) {
  if (status == nullptr) return;
  const std::vector<Vec2> pa = my_points(a), pb = my_points(b);
  if (pa.size() < 2 || pb.size() < 2) {
    *status = 2;
    return;
  }
  for (std::size_t i = 0; i < pa.size(); ++i) {
    const Vec2 a0 = pa[i], a1 = pa[(i + 1) % pa.size()];
    for (std::size_t j = 0; j < pb.size(); ++j) {
      Vec2 at;
      if (my_segments_cross(a0, a1, pb[j], pb[(j + 1) % pb.size()], at)) {
        if (point != nullptr) qz::geom::store2(point, at);
        *status = 0;
        return;
      }
    }
  }
  *status = 1;
}

}  // extern "C"
