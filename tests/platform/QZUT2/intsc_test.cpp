// Crossings, feet and angles of line and circle records, on exact cases and
// each threshold from both sides; and the crossings of stored curves and
// offset curves with other elements.
#include <array>
#include <cmath>
#include <limits>

#include "qz_geom2d.h"
#include "qz_tolerance.h"
#include "qzut2.h"
#include "support/geom_fixture.h"

namespace {

class Intsc : public qz::test::CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    UNITS.set_real(8, 0.001);
  }
};

// y = k (running in +x) and x = k (running in -y).
constexpr double kXAxis[5] = {0, 1, 0, -10, 10};
constexpr double kVertical2[5] = {1, 0, 2, -10, 10};
constexpr double kCircle5[5] = {0, 0, 5, 0, 2 * qz::geom::kPi};

// One row of a crossing table: `cross(p, &status)` runs with p at (9, 9)
// (what stays where there is no crossing) and the status at -1; both must
// come out as the row says.
template <class Cross>
void expect_crossing(const char* name, Cross cross, int status, const double (&point)[2]) {
  SCOPED_TRACE(name);
  double p[2] = {9, 9};
  int st = -1;
  cross(p, &st);
  EXPECT_EQ(st, status);
  EXPECT_NEAR(p[0], point[0], 1e-12);
  EXPECT_NEAR(p[1], point[1], 1e-12);
}

TEST_F(Intsc, FeetAndMidpoints) {
  double p[2] = {3, 7}, foot[2];
  C_intsc_ptxln(p, kXAxis, foot);
  EXPECT_EQ(foot[0], 3.0);
  EXPECT_EQ(foot[1], 0.0);
  C_intsc_ptxln(p, kVertical2, p);  // the output may be the input
  EXPECT_EQ(p[0], 2.0);
  EXPECT_EQ(p[1], 7.0);
  const double a[2] = {1, 2}, b[2] = {5, -4};
  double m[2];
  C_intsc_ptxpt(a, b, m);
  EXPECT_EQ(m[0], 3.0);
  EXPECT_EQ(m[1], -1.0);
}

TEST_F(Intsc, PointOfACircleForAPoint) {
  const struct {
    double point[2], ref[2];
    int status;
    double foot[2];
  } cases[] = {
      {{10, 0}, {10, 0}, 0, {5, 0}},     // the foot
      {{10, 0}, {-10, 0}, 0, {-5, 0}},   // the far side, by the reference
      {{0, 2}, {0, 2}, 0, {0, 5}},       // from inside
      {{0.0005, 0}, {1, 0}, 1, {9, 9}},  // at the centre: no direction
  };
  for (const auto& c : cases) {
    double foot[2] = {9, 9};
    int st = -1;
    C_intsc_ptxcr(c.point, kCircle5, c.ref, foot, &st);
    EXPECT_EQ(st, c.status) << c.point[0];
    EXPECT_NEAR(foot[0], c.foot[0], 1e-12);
    EXPECT_NEAR(foot[1], c.foot[1], 1e-12);
  }
}

TEST_F(Intsc, TwoLines) {
  const double y3[5] = {0, 1, 3, 0, 1};
  double p[2] = {9, 9};
  int st = -1;
  C_intsc_lnxln(kVertical2, y3, p, &st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(p[0], 2.0, 1e-15);
  EXPECT_NEAR(p[1], 3.0, 1e-15);
  const double diag[5] = {-std::sqrt(0.5), std::sqrt(0.5), 0, 0, 1};  // y = x
  C_intsc_lnxln(diag, y3, p, &st);
  EXPECT_NEAR(p[0], 3.0, 1e-12);
  EXPECT_NEAR(p[1], 3.0, 1e-12);
  // Parallel and anti-parallel lines have no crossing.
  const double y3back[5] = {0, -1, -3, 0, 1};
  p[0] = 9;
  C_intsc_lnxln(kXAxis, y3back, p, &st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(p[0], 9.0);
  // lnxln2: the crossing must lie in both ranges.
  C_intsc_lnxln2(kVertical2, y3, p, &st);  // y3 runs x from 0 to 1
  EXPECT_EQ(st, 1);
  EXPECT_NEAR(p[0], 2.0, 1e-15);
  const double y3wide[5] = {0, 1, 3, 0, 2.0005};
  C_intsc_lnxln2(kVertical2, y3wide, p, &st);  // the end within the resolution
  EXPECT_EQ(st, 0);
  C_intsc_lnxln2(kXAxis, y3back, p, &st);
  EXPECT_EQ(st, 2);
}

TEST_F(Intsc, CollinearAndNearlyParallelLines) {
  // Normals turned from the x axis's by eps: parallel while sin(eps) is at
  // most kAngleEpsilon (1e-9).
  auto turned = [](double eps, double c) {
    return std::array<double, 5>{-std::sin(eps), std::cos(eps), c, 0, 1};
  };
  const struct {
    const char* name;
    std::array<double, 5> l2;
    int status, status2;
  } cases[] = {
      {"collinear, the same sense", {0, 1, 0, 3, 7}, 1, 2},
      {"collinear, the other sense", {0, -1, 0, -7, -3}, 1, 2},
      {"turned by 5e-10: parallel", turned(5e-10, 0), 1, 2},
      {"turned by 2e-9: they cross", turned(2e-9, 0), 0, 0},
      {"turned by 2e-9 and apart: they cross far off", turned(2e-9, 1), 0, 1},
  };
  for (const auto& c : cases) {
    double p[2] = {9, 9};
    int st = -1;
    C_intsc_lnxln(kXAxis, c.l2.data(), p, &st);
    EXPECT_EQ(st, c.status) << c.name;
    C_intsc_lnxln2(kXAxis, c.l2.data(), p, &st);
    EXPECT_EQ(st, c.status2) << c.name;
    double a = 9;
    C_intsc_lnsang(kXAxis, c.l2.data(), &a);
    EXPECT_NEAR(a, 0.0, 1e-8) << c.name;
  }
}

TEST_F(Intsc, LineAndCircle) {
  const struct {
    const char* name;
    double line[5];
    double ref[2];
    int status;
    double point[2];
  } cases[] = {
      {"secant, right", {0, 1, 0, 0, 1}, {4, 1}, 0, {5, 0}},
      {"secant, left", {0, 1, 0, 0, 1}, {-4, 1}, 0, {-5, 0}},
      {"tangent", {0, 1, 5, 0, 1}, {3, 3}, 0, {0, 5}},
      {"tangent within the resolution", {0, 1, 5.0005, 0, 1}, {3, 3}, 0, {0, 5.0005}},
      {"miss", {0, 1, 5.002, 0, 1}, {3, 3}, 1, {9, 9}},
      {"x = 3", {1, 0, 3, 0, 1}, {0, -10}, 0, {3, -4}},
  };
  for (const auto& c : cases)
    expect_crossing(c.name, [&](double* p, int* st) { C_intsc_lnxcr(c.line, kCircle5, c.ref, p, st); }, c.status,
                    c.point);
}

TEST_F(Intsc, ZeroAndNegativeRadii) {
  // A radius is taken by its magnitude; a circle of radius 0 is its centre,
  // which a line touches within the resolution.
  const struct {
    const char* name;
    double line[5];
    double circle[5];
    int status;
    double point[2];
  } cases[] = {
      {"negative radius: the circle of its magnitude", {0, 1, 3, 0, 1}, {0, 0, -5, 0, 2 * qz::geom::kPi}, 0, {4, 3}},
      {"radius 0, line through the centre", {0, 1, 2, 0, 1}, {1, 2, 0, 0, 2 * qz::geom::kPi}, 0, {1, 2}},
      {"radius 0, line within the resolution", {0, 1, 2.0005, 0, 1}, {1, 2, 0, 0, 2 * qz::geom::kPi}, 0, {1, 2.0005}},
      {"radius 0, line just off", {0, 1, 2.002, 0, 1}, {1, 2, 0, 0, 2 * qz::geom::kPi}, 1, {9, 9}},
  };
  const double ref[2] = {4, 4};
  for (const auto& c : cases)
    expect_crossing(c.name, [&](double* p, int* st) { C_intsc_lnxcr(c.line, c.circle, ref, p, st); }, c.status,
                    c.point);
  // Two circles: radius 0 on the other circle touches it; a negative radius
  // crosses as its magnitude.
  const struct {
    const char* name;
    double c2[5];
    int status;
    double point[2];
  } circles[] = {
      {"radius 0 on the circle", {5, 0, 0, 0, 1}, 0, {5, 0}},
      {"radius 0 just outside", {5.002, 0, 0, 0, 1}, 1, {9, 9}},
      {"negative radius", {8, 0, -5, 0, 1}, 0, {4, 3}},
  };
  for (const auto& c : circles)
    expect_crossing(c.name, [&](double* p, int* st) { C_intsc_crxcr(kCircle5, c.c2, ref, p, st); }, c.status,
                    c.point);
  // The point of a circle: a radius at or below the resolution has none.
  const struct {
    double r;
    int status;
    double foot[2];
  } feet[] = {{-5, 0, {5, 0}}, {0.0005, 1, {9, 9}}, {0.002, 0, {0.002, 0}}};
  for (const auto& c : feet) {
    const double circle[5] = {0, 0, c.r, 0, 2 * qz::geom::kPi}, point[2] = {10, 0};
    double foot[2] = {9, 9};
    int st = -1;
    C_intsc_ptxcr(point, circle, point, foot, &st);
    EXPECT_EQ(st, c.status) << c.r;
    EXPECT_NEAR(foot[0], c.foot[0], 1e-12) << c.r;
  }
}

TEST_F(Intsc, BothCrossingsInLineOrder) {
  double p1[2], p2[2];
  int st = -1;
  C_intsc_lnxcr2(kXAxis, kCircle5, p1, p2, &st);
  EXPECT_EQ(st, 0);
  EXPECT_DOUBLE_EQ(p1[0], -5.0);
  EXPECT_DOUBLE_EQ(p2[0], 5.0);
  const double back[5] = {0, -1, 0, -10, 10};  // runs in -x
  C_intsc_lnxcr2(back, kCircle5, p1, p2, &st);
  EXPECT_DOUBLE_EQ(p1[0], 5.0);
  EXPECT_DOUBLE_EQ(p2[0], -5.0);
  const double tangent[5] = {1, 0, -5, 0, 1};
  C_intsc_lnxcr2(tangent, kCircle5, p1, p2, &st);
  EXPECT_EQ(st, 0);
  EXPECT_DOUBLE_EQ(p1[0], -5.0);
  EXPECT_DOUBLE_EQ(p2[0], -5.0);
  const double away[5] = {1, 0, 6, 0, 1};
  C_intsc_lnxcr2(away, kCircle5, p1, p2, &st);
  EXPECT_EQ(st, 1);
}

TEST_F(Intsc, CrossingsInsideTheRanges) {
  const double quarter[5] = {0, 0, 5, 0, qz::geom::kPi / 2};  // upper right quarter
  const double across0[5] = {0, 0, 5, -1.0, 1.0};
  const double above_turn[5] = {0, 0, 5, 5.0, 7.0};  // -1.28 .. 0.72 shifted by a turn
  const double narrow0[5] = {0, 0, 5, -0.5, 0.5};
  const double upper_left[5] = {0, 0, 5, qz::geom::kPi / 2, qz::geom::kPi};
  const double lower_left[5] = {0, 0, 5, -qz::geom::kPi, -qz::geom::kPi / 2};
  const double upper_half[5] = {0, 0, 5, 0, qz::geom::kPi};
  const double lower_half[5] = {0, 0, 5, -qz::geom::kPi, 0};
  const struct {
    const char* name;
    double line[5];
    const double* arc;
    int status;
  } cases[] = {
      {"y = 3 across: only (4, 3) on the arc, the second", {0, 1, 3, -10, 10}, quarter, -2},
      {"x = 3 across: only (3, 4), the first", {1, 0, 3, -10, 10}, quarter, -1},
      {"full circle: both", {0, 1, 3, -10, 10}, kCircle5, 0},
      {"the line's range holds only (4, 3)", {0, 1, 3, 0, 10}, kCircle5, -2},
      {"y = -3: both off the arc", {0, 1, -3, -10, 10}, quarter, 2},
      {"miss", {0, 1, 6, -10, 10}, quarter, 1},
      {"tangent at (0, 5), the arc's end", {0, 1, 5, -10, 10}, quarter, 0},
      // Arcs across angle 0; x = 3 runs down: p1 (3, 4), p2 (3, -4).
      {"across 0, both", {1, 0, 3, -10, 10}, across0, 0},
      {"across 0 stored above a turn: only (3, -4)", {1, 0, 3, -10, 10}, above_turn, -2},
      {"across 0, both crossings beyond its ends", {1, 0, 3, -10, 10}, narrow0, 2},
      // The half turn; y = 0 runs in +x: p1 (-5, 0), p2 (5, 0).
      {"an arc ending at pi", {0, 1, 0, -10, 10}, upper_left, -1},
      {"an arc starting at -pi", {0, 1, 0, -10, 10}, lower_left, -1},
      // Half circles meet a line through the centre in their two ends.
      {"upper half, both ends", {0, 1, 0, -10, 10}, upper_half, 0},
      {"lower half, both ends", {0, 1, 0, -10, 10}, lower_half, 0},
      {"upper half, ends 8e-10 rad below: kept", {0, 1, -4e-9, -10, 10}, upper_half, 0},
      {"upper half, ends 2e-9 rad below: off", {0, 1, -1e-8, -10, 10}, upper_half, 2},
  };
  for (const auto& c : cases) {
    double p1[2] = {9, 9}, p2[2] = {9, 9};
    int st = -9;
    C_intsc_lnxcr3(c.line, c.arc, p1, p2, &st);
    EXPECT_EQ(st, c.status) << c.name;
  }
  // A crossing computed with y = -0.0 has the angle -pi, which is the end of
  // an arc ending at pi.
  EXPECT_EQ(std::atan2(-0.0, -5.0), -qz::geom::kPi);
  EXPECT_TRUE(qz::geom::on_arc(std::atan2(-0.0, -5.0), qz::geom::kPi / 2, qz::geom::kPi));
  EXPECT_TRUE(qz::geom::on_arc(std::atan2(0.0, -5.0), -qz::geom::kPi, -qz::geom::kPi / 2));
  double p1[2], p2[2];
  int st;
  const double y3[5] = {0, 1, 3, -10, 10};
  C_intsc_lnxcr3(y3, quarter, p1, p2, &st);
  EXPECT_NEAR(p2[0], 4.0, 1e-12);
  EXPECT_NEAR(p2[1], 3.0, 1e-12);
}

TEST_F(Intsc, TwoCircles) {
  const struct {
    const char* name;
    double c2[5];
    double ref[2];
    int status;
    double point[2];
  } cases[] = {
      {"two crossings, lower", {8, 0, 5, 0, 1}, {4, -1}, 0, {4, -3}},
      {"two crossings, upper", {8, 0, 5, 0, 1}, {4, 1}, 0, {4, 3}},
      {"touching outside", {10, 0, 5, 0, 1}, {0, 0}, 0, {5, 0}},
      {"touching inside", {2, 0, 3, 0, 1}, {0, 0}, 0, {5, 0}},
      {"touching outside within the resolution", {10.0005, 0, 5, 0, 1}, {0, 0}, 0, {5, 0}},
      {"apart", {11, 0, 5, 0, 1}, {0, 0}, 1, {9, 9}},
      {"inside", {1, 0, 2, 0, 1}, {0, 0}, 1, {9, 9}},
      {"concentric", {0, 0, 5, 0, 1}, {0, 0}, 1, {9, 9}},
      {"concentric, unequal radii", {0, 0, 3, 0, 1}, {0, 0}, 1, {9, 9}},
      {"centres within the resolution: concentric", {0.0005, 0, 5, 0, 1}, {0, 5}, 1, {9, 9}},
      {"centres just apart: two crossings", {0.002, 0, 5, 0, 1}, {0, 5}, 0, {0.001, std::sqrt(25 - 1e-6)}},
  };
  for (const auto& c : cases)
    expect_crossing(c.name, [&](double* p, int* st) { C_intsc_crxcr(kCircle5, c.c2, c.ref, p, st); }, c.status,
                    c.point);
}

TEST_F(Intsc, AngleBetweenLines) {
  const double r = std::sqrt(0.5);
  const struct {
    double l2[5];
    double angle;
  } cases[] = {
      {{-r, r, 0, 0, 1}, qz::geom::kPi / 4},   // y = x, running up-right
      {{r, -r, 0, 0, 1}, qz::geom::kPi / 4},   // the same line running back
      {{-r, -r, 0, 0, 1}, -qz::geom::kPi / 4}, // y = -x
      {{0, -1, 3, 0, 1}, 0},         // anti-parallel
      {{1, 0, 0, 0, 1}, qz::geom::kPi / 2},    // perpendicular
  };
  for (const auto& c : cases) {
    double a = 99;
    C_intsc_lnsang(kXAxis, c.l2, &a);
    EXPECT_NEAR(a, c.angle, 1e-12) << c.l2[0] << "," << c.l2[1];
  }
}

TEST_F(Intsc, ToolsAndBetween) {
  double a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
  C_tool1_dpswap(a, b, 2);
  EXPECT_EQ(a[0], 4.0);
  EXPECT_EQ(a[1], 5.0);
  EXPECT_EQ(a[2], 3.0);
  EXPECT_EQ(b[0], 1.0);
  C_tool1_dpswap(&a[2], &b[2], 1);
  EXPECT_EQ(a[2], 6.0);
  double v[4] = {1, 2, 3, 4};
  C_tool1_dpsto(v, v + 1, 3);  // overlapping
  EXPECT_EQ(v[1], 1.0);
  EXPECT_EQ(v[3], 3.0);
  const struct {
    double x, p, q;
    int r;
  } cases[] = {{1, 0, 2, 1}, {1, 2, 0, 1}, {2, 0, 2, 1}, {2.0005, 0, 2, 1}, {2.002, 0, 2, 0}, {-1, 0, 2, 0}};
  for (const auto& c : cases) EXPECT_EQ(C_splin_betwen(c.x, c.p, c.q), c.r) << c.x;
}

// Crossings of stored elements: curves, offset curves and the elements
// they meet.
class IntscElements : public qz::test::GeomModel {
 protected:
  void SetUp() override {
    GeomModel::SetUp();
    UNITS.set_real(8, 0.001);
  }
};

TEST_F(IntscElements, CurvesAndOffsetCurves) {
  const double r29 = std::sqrt(100.0 / 29.0);
  const ElementPointer wide = store_reals(15, 1, qz::test::ellipse_reals({0, 0, 5, 2, 0}));
  const ElementPointer tall = store_reals(15, 1, qz::test::ellipse_reals({0, 0, 2, 5, 0}));
  const ElementPointer square = store_reals(15, 3, {1, 0, 4, 1, 0, 0, 10, 0, 10, 10, 0, 10, 0, 0});
  const ElementPointer inset = offset_curve(square, 1, {1, 0, 4, 1});  // the square 1 inside (counter-clockwise)
  const ElementPointer inner = offset_curve(wide, 0.5, {1, 0, 4, 1});
  const ElementPointer y1 = store_reals(2, 0, {0, 1, 1, 0, 1});
  const ElementPointer x3 = store_reals(2, 0, {1, 0, 3, 0, 1});
  const ElementPointer touch = store_reals(2, 0, {0, 1, 2.0005, 0, 1});
  const ElementPointer miss = store_reals(2, 0, {0, 1, 2.002, 0, 1});
  const ElementPointer circle = store_reals(3, 0, {10, 10, 2, 0, 2 * qz::geom::kPi});
  const ElementPointer point = store_reals(1, 0, {6, 0});
  const ElementPointer hump = store_reals(15, 0, qz::test::hump_reals());
  const struct {
    const char* name;
    const ElementPointer *a, *b;
    double ra[2], rb[2];
    int status;
    double point[2];
  } cases[] = {
      {"line y = 1 and an ellipse, right", &y1, &wide, {4, 1}, {4, 1}, 0, {5 * std::sqrt(0.75), 1}},
      {"an ellipse and line y = 1, left", &wide, &y1, {-4, 1}, {-4, 1}, 0, {-5 * std::sqrt(0.75), 1}},
      {"a line touching within the resolution", &touch, &wide, {0, 2}, {0, 2}, 0, {0, 2}},
      {"a line just missing", &miss, &wide, {0, 2}, {0, 2}, 1, {9, 9}},
      {"two ellipses, first quadrant", &wide, &tall, {2, 2}, {2, 2}, 0, {r29, r29}},
      {"two ellipses, third quadrant", &tall, &wide, {-2, -2}, {-2, -2}, 0, {-r29, -r29}},
      {"a circle and a point curve", &circle, &square, {9, 8}, {9, 8}, 0, {10, 8}},
      {"an offset curve and a line", &inset, &x3, {3, 0}, {3, 0}, 0, {3, 1}},
      {"an inner offset of an ellipse and its base meet nowhere", &inner, &wide, {5, 0}, {5, 0}, 1, {9, 9}},
      {"a point and a curve: its foot", &point, &hump, {6, 0}, {6, 0}, 0, {0, 0}},
  };
  for (const auto& c : cases) {
    double p[2] = {9, 9};
    int st = -1;
    C_intsc_point(c.a, c.b, c.ra, c.rb, p, &st);
    EXPECT_EQ(st, c.status) << c.name;
    if (c.a == &point) {
      // The foot of (6, 0) on y = 10t - 10t^2, x = 10t: the closest point.
      const double dx = p[0] - 6, dy = p[1];
      const double t = p[0] / 10;
      EXPECT_NEAR(p[1], 10 * t - 10 * t * t, 1e-12) << c.name;
      EXPECT_NEAR(dx * 10 + dy * (10 - 20 * t), 0.0, 1e-9) << "perpendicular";
      continue;
    }
    // A touching point is an extremum of the gap: its place is only as
    // sharp as the square root of the double spacing.
    const double tol = c.a == &touch ? 1e-6 : 1e-9;
    EXPECT_NEAR(p[0], c.point[0], tol) << c.name;
    EXPECT_NEAR(p[1], c.point[1], tol) << c.name;
  }
  // A multi-line whose count is beyond every size is unreadable.
  for (double huge : {1e190, std::numeric_limits<double>::infinity()}) {
    const ElementPointer ml = store_reals(21, 0, {huge, 0, 0, 1, 1});
    double q[2];
    int s2 = -1;
    C_intsc_point(&ml, &y1, nullptr, nullptr, q, &s2);
    EXPECT_EQ(s2, 2) << huge;
  }
  // A curve that cannot be read fails.
  const ElementPointer orphan = offset_curve(ElementPointer{model, 0}, 1, {1, 0, 4, 1});
  double p[2];
  int st = -1;
  C_intsc_point(&orphan, &y1, nullptr, nullptr, p, &st);
  EXPECT_EQ(st, 2);
}

}  // namespace
