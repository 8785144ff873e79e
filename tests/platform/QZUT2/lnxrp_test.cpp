// Crossing of a line with a stored curve inside a range of places: the
// place (segment, parameter) and point of the first crossing along the
// curve, bounded and unbounded lines, a range that leaves the crossing out,
// and refusals.
#include <gtest/gtest.h>

#include "support/curve_fixture.h"
#include "support/geom_fixture.h"
#include "qzut2_lnxrp.h"

namespace qz::test {
namespace {

struct Crossing {
  int status = -1;
  double point[2] = {-1, -1};
  double x = -1;
  int segment = -1;
  double fraction = -1;
};

Crossing cross_line(int mode, const double* line, const ElementPointer& curve, const double* range) {
  Crossing c;
  C_intsc_lnxrp(mode, line, &curve, range, c.point, &c.x, &c.segment, &c.fraction, &c.status);
  return c;
}

class LineCurve : public GeomModel {
 protected:
  // Straight segments (0, 0) - (10, 0) - (10, 10).
  ElementPointer corner() { return store_reals(15, 0, straight_cubic_reals({{0, 0}, {10, 0}, {10, 10}})); }
};

TEST_F(LineCurve, FirstCrossingAlongTheCurve) {
  const ElementPointer c = corner();
  // x = 5 (normal (1, 0), c = 5; the parameter runs along -y).
  const double vertical[5] = {1.0, 0.0, 5.0, -5.0, 5.0};
  Crossing r = cross_line(1, vertical, c, nullptr);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.segment, 1);
  EXPECT_NEAR(r.fraction, 0.5, 1e-9);
  EXPECT_NEAR(r.point[0], 5.0, 1e-9);
  EXPECT_NEAR(r.point[1], 0.0, 1e-9);
  EXPECT_NEAR(r.x, 0.0, 1e-9);
  // y = 4 (normal (0, 1), c = 4, parameter x) meets the second segment.
  const double level[5] = {0.0, 1.0, 4.0, 0.0, 20.0};
  r = cross_line(1, level, c, nullptr);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.segment, 2);
  EXPECT_NEAR(r.fraction, 0.4, 1e-9);
  EXPECT_NEAR(r.x, 10.0, 1e-9);
}

TEST_F(LineCurve, BoundsOfTheLineAndOfTheRange) {
  const ElementPointer c = corner();
  const double short_level[5] = {0.0, 1.0, 4.0, 0.0, 5.0};  // ends at x = 5
  EXPECT_EQ(cross_line(1, short_level, c, nullptr).status, 1) << "bounded: the crossing at x = 10 lies beyond";
  EXPECT_EQ(cross_line(0, short_level, c, nullptr).status, 0) << "unbounded";
  const double level[5] = {0.0, 1.0, 4.0, 0.0, 20.0};
  const double first_only[4] = {1.0, 0.0, 1.0, 1.0};
  EXPECT_EQ(cross_line(1, level, c, first_only).status, 1);
  const double second_part[4] = {2.0, 0.5, 2.0, 1.0};  // y from 5 to 10
  EXPECT_EQ(cross_line(1, level, c, second_part).status, 1);
  const double reversed[4] = {2.0, 0.5, 1.0, 0.5};  // taken in increasing order
  EXPECT_EQ(cross_line(1, level, c, reversed).status, 0);
}

TEST_F(LineCurve, CircleCurve) {
  const ElementPointer c = store_reals(15, 1, circle_curve_reals(0, 0, 10));
  const double diagonal[5] = {-0.7071067811865476, 0.7071067811865476, 0.0, -20.0, 20.0};  // y = x
  const Crossing r = cross_line(1, diagonal, c, nullptr);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.segment, 1) << "the first quarter comes first";
  EXPECT_NEAR(r.point[0], 7.0710678118654755, 1e-6);
  EXPECT_NEAR(r.point[1], 7.0710678118654755, 1e-6);
}

TEST_F(LineCurve, Refusals) {
  const ElementPointer c = corner();
  const double level[5] = {0.0, 1.0, 4.0, 0.0, 20.0};
  EXPECT_EQ(cross_line(2, level, c, nullptr).status, 2) << "mode";
  const ElementPointer line = store_reals(2, 0, {0.0, 1.0, 0.0, 0.0, 1.0});
  EXPECT_EQ(cross_line(1, level, line, nullptr).status, 2) << "no curve";
  const double bad[4] = {1.0, 0.0, 1.0 / 0.0, 1.0};
  EXPECT_EQ(cross_line(1, level, c, bad).status, 2) << "range not finite";
  EXPECT_EQ(cross_line(1, nullptr, c, nullptr).status, 2);
}

}  // namespace
}  // namespace qz::test
