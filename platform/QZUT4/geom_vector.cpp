// Vector operations of the geometry library: dot and cross products,
// distance, sum, scaling, copies and normalisation.
#include <cmath>

#include "qz_geom2d.h"
#include "qzut4.h"

using qz::geom::load2;
using qz::geom::store2;
using qz::geom::Vec2;

// Does plain arithmetic on vectors of two doubles, plus a copy of three, with no shared state. A
// null operand gives 0.0 from the functions that return a number and leaves the output untouched
// in the others. Inputs are loaded before results are stored, so an output may also be an input.
extern "C" double C_geom_v2dot(const double* a, const double* b) {
  if (a == nullptr || b == nullptr) return 0.0;
  return qz::geom::dot(load2(a), load2(b));
}

extern "C" double C_geom_v2cros(const double* a, const double* b) {
  // Positive when b lies counter-clockwise from a: (1, 0) with (0, 1) gives 1, and the reverse
  // order -1.
  if (a == nullptr || b == nullptr) return 0.0;
  return qz::geom::cross(load2(a), load2(b));
}

extern "C" double C_geom_v2dist(const double* p, const double* q) {
  if (p == nullptr || q == nullptr) return 0.0;
  return qz::geom::distance(load2(p), load2(q));
}

extern "C" void C_geom_v2add(const double* a, const double* b, double* out) {
  if (a == nullptr || b == nullptr || out == nullptr) return;
  store2(out, load2(a) + load2(b));
}

extern "C" void C_geom_v2mult(double k, const double* v, double* out) {
  if (v == nullptr || out == nullptr) return;
  store2(out, k * load2(v));
}

extern "C" void C_geom_v2sto(const double* src, double* dst) {
  if (src == nullptr || dst == nullptr) return;
  store2(dst, load2(src));
}

extern "C" void C_geom_v3sto(const double* src, double* dst) {
  if (src == nullptr || dst == nullptr) return;
  // Reading all three first keeps overlapping arrays right, such as dst = src + 1.
  const double a = src[0], b = src[1], c = src[2];
  dst[0] = a;
  dst[1] = b;
  dst[2] = c;
}

extern "C" int C_geom_v2norm(const double* v, double* unit, double* length) {
  if (v == nullptr || unit == nullptr) return 1;
  const Vec2 in = load2(v);
  double len = qz::geom::length(in);
  // An infinite or NaN length counts as 0, so it takes the failure branch below, which stores a
  // zero vector and returns 1.
  if (!std::isfinite(len)) len = 0.0;
  if (length != nullptr) *length = len;
  if (len <= qz::geom::kLengthEpsilon) {
    store2(unit, {0.0, 0.0});
    return 1;
  }
  // For (3, 4) the length is 5 and the unit vector (0.6, 0.8).
  store2(unit, (1.0 / len) * in);
  return 0;
}
