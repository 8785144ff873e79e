// Angle of a vector, sign transfer, integer powers and angle conversions.
#include <climits>
#include <cmath>

#include "qz_tolerance.h"
#include "qzut3_math.h"

#include <gtest/gtest.h>

namespace {

using qz::geom::kPi;

// Drives the vector angle, sign transfer, integer power and angle conversion functions with tables
// of inputs and worked results. The rows mix ordinary values with zeros, negative zero, NaN,
// infinity and the smallest int, since those are where the results follow a rule and not plain
// arithmetic.
TEST(Atanx, AngleOfAVectorInMinusPiToPi) {
  const struct {
    double dy, dx, angle;
  } cases[] = {{0, 1, 0},          {1, 0, kPi / 2},   {0, -1, kPi},     {-0.0, -1, kPi},
               {-1, 0, -kPi / 2},  {1, 1, kPi / 4},   {-1, -1, -3 * kPi / 4},
               {0, 0, 0},          {NAN, 1, 0},       {1, INFINITY, 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(C_func1_atanx(c.dy, c.dx), c.angle) << c.dy << "," << c.dx;
  // The angle of an axis record is atanx(sine, cosine).
  EXPECT_DOUBLE_EQ(C_func1_atanx(std::sin(2.0), std::cos(2.0)), 2.0);
}

TEST(Sign, MagnitudeOfTheFirstWithTheSignOfTheSecond) {
  const struct {
    double a, b, r;
  } cases[] = {{3, 1, 3}, {3, -1, -3}, {-3, 1, 3}, {-3, -2, -3}, {2, 0, 2}, {2, -0.0, 2}, {0, -1, 0}};
  // A second argument of -0.0 counts as positive. The comparison treats 0 and -0 as equal, so the
  // row {0, -1} does not fix the sign of a zero result.
  for (const auto& c : cases) EXPECT_EQ(sign(c.a, c.b), c.r) << c.a << "," << c.b;
}

TEST(Npow, IntegerPowers) {
  const struct {
    double x;
    int n;
    double r;
  } cases[] = {{2, 10, 1024}, {10, -2, 0.01}, {0, 0, 1}, {-3, 3, -27}, {-3, 2, 9}, {1.5, 1, 1.5}, {7, 0, 1},
               {2, -1, 0.5},  {2, INT_MIN, 0}};
  // INT_MIN has no positive counterpart in int, so its row also covers an exponent that cannot
  // simply be negated; 2 to that power underflows to 0.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(npow(c.x, c.n), c.r) << c.x << "^" << c.n;
  EXPECT_TRUE(std::isinf(npow(0.0, -1)));
}

TEST(Angcvt, DegreesMinutesSeconds) {
  const struct {
    double degrees;
    int d, m, s;
    double seconds;
  } cases[] = {{30.5, 30, 30, 0, 0},           {0.7, 0, 42, 0, 0},     {12.3456, 12, 20, 44, 44.16},
               {-12.5, -12, 30, 0, 0},         {45, 45, 0, 0, 0},      {0.0125, 0, 0, 45, 45}};
  for (const auto& c : cases) {
    double deg = c.degrees, seconds = -1;
    int dms[3] = {-9, -9, -9};
    // Mode 5 splits degrees: 12.3456 leaves 0.3456 * 60 = 20.736 minutes, then 0.736 * 60 = 44.16
    // seconds, stored whole in dms[2] and with the fraction in seconds. For -12.5 only the degrees
    // carry the sign.
    EXPECT_EQ(C_func1_angcvt(5, &seconds, &deg, dms), 0);
    EXPECT_EQ(dms[0], c.d) << c.degrees;
    EXPECT_EQ(dms[1], c.m) << c.degrees;
    EXPECT_EQ(dms[2], c.s) << c.degrees;
    EXPECT_NEAR(seconds, c.seconds, 1e-6) << c.degrees;
  }
  double rad = kPi / 4, deg = 0;
  EXPECT_EQ(C_func1_angcvt(1, &rad, &deg, nullptr), 0);
  EXPECT_DOUBLE_EQ(deg, 45.0);
  EXPECT_EQ(C_func1_angcvt(9, &rad, &deg, nullptr), 1);
  // Mode 5 needs the integer array, which mode 1 above does without.
  EXPECT_EQ(C_func1_angcvt(5, &rad, &deg, nullptr), 1);
}

TEST(Guatan, AngleComparableWithTheArc) {
  const struct {
    double point[2];
    double arc[5];
    double angle;
  } cases[] = {
      {{2, 1}, {1, 1, 1, 0, kPi}, 0},
      {{1, 0}, {1, 1, 1, 0, kPi}, 3 * kPi / 2},
      {{1, 0}, {1, 1, 1, -kPi, 0}, -kPi / 2},
      {{2, 1}, {1, 1, 1, 4.5, 6}, 2 * kPi},
  };
  for (const auto& c : cases) {
    double a = -99;
    // The angle is taken about the arc's centre and lifted by whole turns into the turn that
    // begins at the arc's start. Straight down is -pi/2, which becomes 3pi/2 for a start of 0 but
    // stays for a start of -pi. The last row gives 2pi although the arc ends at 6, so the result
    // is not limited to the arc.
    C_func1_guatan(c.point, c.arc, &a);
    EXPECT_NEAR(a, c.angle, 1e-12) << c.arc[3];
    EXPECT_GE(a, c.arc[3]);
    EXPECT_LT(a, c.arc[3] + 2 * kPi);
  }
}

}  // namespace
