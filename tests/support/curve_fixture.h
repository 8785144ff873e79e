// Curve data for tests, in the stored layout of qzut2.h: a circle as an
// ellipse curve (subtype 1) of four quarters, a cubic curve (subtype 0)
// through given points, a point curve (subtype 3) and an offset curve
// (subtype 2) of a base; each returns the reals (or words) of the payload,
// which a test stores with its own model fixture.
//
// Workload: a handful of curves per test.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "support/geom_fixture.h"

namespace qz::test {

// The 47 reals of a circle of centre (cx, cy) and radius r as an ellipse
// curve (ellipse_reals): the range 1, 0 to 4, 1; four quarters from angle 0
// counter-clockwise; the closing point; real 46 = 0.
inline std::vector<double> circle_curve_reals(double cx, double cy, double r) {
  return ellipse_reals({cx, cy, r, r, 0.0});
}

// A cubic curve (subtype 0) through the points with straight tangents (each
// segment's tangents the chord), so that every segment is the straight piece
// between its points: the range 1, 0 to n, 1, then per segment its start
// point, the chord, four zero reals, the chord; the last point; one zero
// real (the offset-group words).
inline std::vector<double> straight_cubic_reals(const std::vector<std::pair<double, double>>& pts) {
  const int n = static_cast<int>(pts.size()) - 1;
  std::vector<double> v = {1.0, 0.0, static_cast<double>(n), 1.0};
  for (int i = 0; i < n; ++i) {
    const double dx = pts[i + 1].first - pts[i].first, dy = pts[i + 1].second - pts[i].second;
    v.insert(v.end(), {pts[i].first, pts[i].second, dx, dy, 0.0, 0.0, 0.0, 0.0, dx, dy});
  }
  v.insert(v.end(), {pts.back().first, pts.back().second, 0.0});
  return v;
}

// A point curve (subtype 3): the range 1, 0 to n - 1, 1 and the points.
inline std::vector<double> point_curve_reals(const std::vector<std::pair<double, double>>& pts) {
  std::vector<double> v = {1.0, 0.0, static_cast<double>(pts.size()) - 1.0, 1.0};
  for (const auto& p : pts) v.insert(v.end(), {p.first, p.second});
  return v;
}

// The eleven words of an offset curve (subtype 2): the range, the offset
// (real 4) and the base's header index (word 10).
inline std::vector<std::int32_t> offset_curve_words(double first, double pf, double last, double pl, double offset,
                                                    std::int32_t base) {
  const double r[5] = {first, pf, last, pl, offset};
  std::vector<std::int32_t> w(11, 0);
  std::memcpy(w.data(), r, sizeof r);
  w[10] = base;
  return w;
}

}  // namespace qz::test
