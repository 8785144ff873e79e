// Tests of the curve evaluation and measurement: points of the ellipse
// quarters on the circle, lengths of quarters, straight cubics, point curves
// and offset curves, places found by length (round the closing point of a
// closed curve, never past the end of an open one), and refusals of places
// outside the curve and of damaged data.
#include <gtest/gtest.h>

#include <cmath>

#include "support/curve_fixture.h"
#include "support/geom_fixture.h"
#include "qz_tolerance.h"
#include "qzut2.h"

namespace qz::test {
namespace {

class CurveMeasure : public GeomModel {
 protected:
  // The point of the curve at (segment, parameter) through the bay services.
  bool point_at(const ElementPointer& c, int segment, double t, double p[2]) {
    double bay[QZ_BAY_REALS];
    if (C_splin_getbay(&c, segment, bay) != 0 || C_splin_blnbay(bay, bay) != 0) return false;
    int st = 1;
    C_splin_baypt(t, bay, nullptr, p, &st);
    return st == 0;
  }
};

TEST_F(CurveMeasure, EllipseQuartersLieOnTheCircleAndMeasureAQuarterTurn) {
  const ElementPointer c = store_reals(15, 1, circle_curve_reals(1.0, 2.0, 10.0));
  for (int seg = 1; seg <= 4; ++seg) {
    for (double t : {0.0, 0.1, 0.37, 0.5, 0.9, 1.0}) {
      double p[2];
      ASSERT_TRUE(point_at(c, seg, t, p)) << seg << " " << t;
      EXPECT_NEAR(std::hypot(p[0] - 1.0, p[1] - 2.0), 10.0, 1e-11) << seg << " " << t;
    }
    EXPECT_NEAR(C_splin_sparcl(&c, seg, 0.0, seg, 1.0), 5.0 * qz::geom::kPi, 1e-9) << seg;
  }
  double mid[2];
  ASSERT_TRUE(point_at(c, 1, 0.5, mid));
  EXPECT_NEAR(mid[0], 1.0 + 10.0 / std::sqrt(2.0), 1e-11);
  EXPECT_NEAR(mid[1], 2.0 + 10.0 / std::sqrt(2.0), 1e-11);
  // Round the closing point: from the middle of quarter 4 to the middle of quarter 1.
  EXPECT_NEAR(C_splin_sparcl(&c, 4, 0.5, 1, 0.5), 5.0 * qz::geom::kPi, 1e-9);
}

TEST_F(CurveMeasure, PlacesByLengthRoundTripAndWrapOnlyOnClosedCurves) {
  const ElementPointer c = store_reals(15, 1, circle_curve_reals(0.0, 0.0, 10.0));
  int seg = 0, st = 1;
  double t = 0.0;
  C_splin_spalng(1, &c, 1, 0.0, 10.0 * qz::geom::kPi, &seg, &t, &st);  // half a turn on
  ASSERT_EQ(st, 0);
  double p[2];
  ASSERT_TRUE(point_at(c, seg, t, p));
  EXPECT_NEAR(p[0], -10.0, 1e-8);
  EXPECT_NEAR(p[1], 0.0, 1e-8);
  C_splin_spalng(1, &c, 4, 0.5, 5.0 * qz::geom::kPi, &seg, &t, &st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(seg, 1);
  EXPECT_NEAR(t, 0.5, 1e-9);

  const ElementPointer open = store_reals(15, 0, straight_cubic_reals({{0, 0}, {3, 4}, {3, 10}}));
  EXPECT_NEAR(C_splin_sparcl(&open, 1, 0.0, 2, 1.0), 11.0, 1e-9);
  EXPECT_NEAR(C_splin_sparcl(&open, 2, 1.0, 1, 0.0), 11.0, 1e-9) << "an open curve measures back";
  C_splin_spalng(1, &open, 1, 0.0, 8.0, &seg, &t, &st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(seg, 2);
  EXPECT_NEAR(t, 0.5, 1e-9);
  seg = -7;
  C_splin_spalng(1, &open, 1, 0.0, 11.5, &seg, &t, &st);
  EXPECT_EQ(st, 1) << "past the end of an open curve";
  EXPECT_EQ(seg, -7);
}

TEST_F(CurveMeasure, PointCurvesAndOffsetCurves) {
  const ElementPointer poly = store_reals(15, 3, point_curve_reals({{0, 0}, {4, 0}, {4, 3}}));
  EXPECT_NEAR(C_splin_sparcl(&poly, 1, 0.0, 2, 1.0), 7.0, 1e-12);
  double p[2];
  ASSERT_TRUE(point_at(poly, 2, 0.5, p));
  EXPECT_NEAR(p[0], 4.0, 1e-12);
  EXPECT_NEAR(p[1], 1.5, 1e-12);

  // An offset of 2 along the left normal of a counter-clockwise circle lies inside it.
  const ElementPointer base = store_reals(15, 1, circle_curve_reals(0.0, 0.0, 10.0));
  const ElementPointer off = store(15, 2, offset_curve_words(1.0, 0.0, 4.0, 1.0, 2.0, base.index));
  ASSERT_TRUE(point_at(off, 2, 0.3, p));
  EXPECT_NEAR(std::hypot(p[0], p[1]), 8.0, 1e-9);
  EXPECT_NEAR(C_splin_sparcl(&off, 1, 0.0, 2, 1.0), 8.0 * qz::geom::kPi, 1e-6);
}

TEST_F(CurveMeasure, PlacesOutsideTheCurveAndDamagedDataAreRefused) {
  const ElementPointer c = store_reals(15, 1, circle_curve_reals(0.0, 0.0, 10.0));
  EXPECT_EQ(C_splin_sparcl(&c, 0, 0.0, 1, 1.0), -1.0);
  EXPECT_EQ(C_splin_sparcl(&c, 1, 0.0, 5, 0.0), -1.0);
  EXPECT_EQ(C_splin_sparcl(&c, 1, std::nan(""), 1, 1.0), -1.0);
  double bay[QZ_BAY_REALS] = {};
  int st = 0;
  for (int seg : {0, 5, -1}) EXPECT_EQ(C_splin_getbay(&c, seg, bay), 1) << seg;
  int out = 0;
  double t = 0.0;
  C_splin_spalng(2, &c, 1, 0.0, 1.0, &out, &t, &st);
  EXPECT_EQ(st, 1) << "only mode 1";
  C_splin_spalng(1, &c, 1, 0.0, -1.0, &out, &t, &st);
  EXPECT_EQ(st, 1) << "a negative length";
  C_splin_spalng(1, &c, 1, 0.0, 1.0, nullptr, &t, &st);
  EXPECT_EQ(st, 1) << "no segment output";
  // A curve too short for one segment, an offset curve naming no curve, a line.
  const ElementPointer stub = store_reals(15, 0, {1.0, 0.0, 1.0, 1.0, 0.0, 0.0});
  const ElementPointer orphan = store(15, 2, offset_curve_words(1.0, 0.0, 1.0, 1.0, 1.0, 9999));
  const ElementPointer line = store_reals(2, 0, {0.0, 1.0, 0.0, 0.0, 1.0});
  for (const ElementPointer& e : {stub, orphan, line}) {
    EXPECT_EQ(C_splin_getbay(&e, 1, bay), 1) << e.index;
    EXPECT_EQ(C_splin_sparcl(&e, 1, 0.0, 1, 1.0), -1.0) << e.index;
  }
  // Non-finite segment data.
  auto reals = circle_curve_reals(0.0, 0.0, 10.0);
  reals[6] = std::nan("");
  const ElementPointer bad = store_reals(15, 1, reals);
  EXPECT_EQ(C_splin_getbay(&bad, 1, bay), 1);
  EXPECT_EQ(C_splin_sparcl(&bad, 1, 0.0, 1, 1.0), -1.0);
}

}  // namespace
}  // namespace qz::test
