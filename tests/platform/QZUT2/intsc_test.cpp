// Crossings, feet and angles of line and circle records, on exact cases.
#include <cmath>

#include "qz_tolerance.h"
#include "qzut2.h"
#include "support/qz_fixture.h"

namespace {

using qz::geom::kPi;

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
constexpr double kCircle5[5] = {0, 0, 5, 0, 2 * kPi};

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
  for (const auto& c : cases) {
    double p[2] = {9, 9};
    int st = -1;
    C_intsc_lnxcr(c.line, kCircle5, c.ref, p, &st);
    EXPECT_EQ(st, c.status) << c.name;
    EXPECT_NEAR(p[0], c.point[0], 1e-12) << c.name;
    EXPECT_NEAR(p[1], c.point[1], 1e-12) << c.name;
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
  const double quarter[5] = {0, 0, 5, 0, kPi / 2};  // upper right quarter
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
  };
  for (const auto& c : cases) {
    double p1[2] = {9, 9}, p2[2] = {9, 9};
    int st = -9;
    C_intsc_lnxcr3(c.line, c.arc, p1, p2, &st);
    EXPECT_EQ(st, c.status) << c.name;
  }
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
  };
  for (const auto& c : cases) {
    double p[2] = {9, 9};
    int st = -1;
    C_intsc_crxcr(kCircle5, c.c2, c.ref, p, &st);
    EXPECT_EQ(st, c.status) << c.name;
    EXPECT_NEAR(p[0], c.point[0], 1e-12) << c.name;
    EXPECT_NEAR(p[1], c.point[1], 1e-12) << c.name;
  }
}

TEST_F(Intsc, AngleBetweenLines) {
  const double r = std::sqrt(0.5);
  const struct {
    double l2[5];
    double angle;
  } cases[] = {
      {{-r, r, 0, 0, 1}, kPi / 4},   // y = x, running up-right
      {{r, -r, 0, 0, 1}, kPi / 4},   // the same line running back
      {{-r, -r, 0, 0, 1}, -kPi / 4}, // y = -x
      {{0, -1, 3, 0, 1}, 0},         // anti-parallel
      {{1, 0, 0, 0, 1}, kPi / 2},    // perpendicular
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

}  // namespace
