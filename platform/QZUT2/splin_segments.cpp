// Segment records (bays) of the curve library: the stored form of one
// segment of a curve, its power form, its point at a parameter, and the
// crossings of a line with it between two parameters.
//
// Workload: the corner searches step along a curve in quarter-parameter
// intervals, one call per interval; each call evaluates the segment a few
// dozen times.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "qz_curve.h"
#include "qzut2.h"
#include "qzut2_status.h"

using namespace qz::curve;

extern "C" int C_splin_getbay(const ElementPointer* curve, int segment, double* bay) {
  if (bay == nullptr) return 1;
  const auto c = read_curve(curve);
  if (!c || segment < 1 || segment > c->count()) return 1;
  const auto& b = c->bays[static_cast<std::size_t>(segment - 1)];
  std::copy(b.begin(), b.end(), bay);
  return 0;
}

extern "C" int C_splin_blnbay(const double* bay, double* out) {
  if (out == nullptr) return 1;
  const auto s = segment_of_bay(bay);
  if (!s) return 1;
  double power[kBayReals];
  power_bay(*s, power);
  std::memcpy(out, power, sizeof power);
  return 0;
}

extern "C" void C_splin_baypt(double t, const double* bay, double* tangent, double* point, int* status) {
  const auto s = segment_of_bay(bay);
  if (!s || point == nullptr || !(t >= 0.0 && t <= 1.0)) return my_status(status, 1);
  const Eval e = eval(*s, t);
  if (!e.ok) return my_status(status, 1);
  qz::geom::store2(point, e.p);
  if (tangent != nullptr) qz::geom::store2(tangent, e.d);
  my_status(status, 0);
}

extern "C" void C_intsc_lnxrp2(const double* base, const double* line, const double* bay, double t0, double t1,
                               double* params, double* point, double* point2, int* pair, int* status) {
  if (base == nullptr || line == nullptr || point == nullptr || point2 == nullptr) return my_status(status, 2);
  const auto s = segment_of_bay(bay);
  const Vec2 n{line[0], line[1]};
  const Vec2 b = qz::geom::load2(base);
  const double len = qz::geom::length(n);
  if (!s || !(len > qz::geom::kLengthEpsilon) || !std::isfinite(len) || !std::isfinite(b.x) ||
      !std::isfinite(b.y) || !std::isfinite(t0) || !std::isfinite(t1))
    return my_status(status, 2);
  if (t0 > t1) std::swap(t0, t1);
  t0 = std::max(t0, 0.0);
  t1 = std::min(t1, 1.0);
  if (t0 > t1) return my_status(status, 2);
  const Vec2 u = (1.0 / len) * n;
  auto gap = [&](double t) {
    const Eval e = eval(*s, t);
    return e.ok ? qz::geom::dot(u, e.p - b) : std::nan("");
  };
  // Samples in proportion to the interval's share of the segment.
  const int samples = std::max(8, static_cast<int>(std::ceil(kSamples * (t1 - t0))));
  const auto ts = roots(gap, t0, t1, samples, qz::geom::resolution());
  if (ts.empty()) return my_status(status, 1);
  const Eval e1 = eval(*s, ts.front());
  const Eval e2 = eval(*s, ts.size() > 1 ? ts[1] : ts.front());
  if (!e1.ok || !e2.ok) return my_status(status, 1);
  qz::geom::store2(point, e1.p);
  qz::geom::store2(point2, e2.p);
  if (params != nullptr) {
    params[0] = ts.front();
    params[1] = ts.size() > 1 ? ts[1] : ts.front();
  }
  if (pair != nullptr) {
    pair[0] = static_cast<int>(std::min<std::size_t>(ts.size(), 1000000));
    // The sense from the gap a little before and after the crossing (the
    // derivative at an end of the segment); touching keeps one side.
    const double h = 0.25 / kSamples, t = ts.front();
    double before = gap(std::max(0.0, t - h)), after = gap(std::min(1.0, t + h));
    if (t - h < 0.0) before = -qz::geom::dot(u, e1.d);
    if (t + h > 1.0) after = qz::geom::dot(u, e1.d);
    const bool crosses = (before < 0.0 && after > 0.0) || (before > 0.0 && after < 0.0);
    const double slope = after;
    pair[1] = crosses ? (slope > 0.0 ? 1 : -1) : 0;
  }
  my_status(status, 0);
}
