// The neighbour checks of corner modify: coincident points and parallel
// directions against the resolution, and the fillet type of an existing
// arc between its two neighbours with the reference position.
#include <gtest/gtest.h>

#include <cmath>

#include "corner_steps_fixture.h"

namespace qz::test {
namespace {

class NeighbourChecks : public CornerSteps {};

TEST_F(NeighbourChecks, PointsCoincideWithinTheResolutionInXAndY) {
  struct Case {
    double dx, dy;  // in resolutions
    int result;
  };
  const Case cases[] = {{0.9, 0.9, 0}, {-0.9, 0.9, 0}, {1.0, 0.0, 1}, {0.0, -1.0, 1}, {1.5, 0.2, 1}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    const double p[2] = {0.0, 0.0};
    const double q[2] = {c.dx * kResolution, c.dy * kResolution};
    EXPECT_EQ(C_fkcn1_cnchkxy(p, q), c.result);
    EXPECT_EQ(C_fkcn1_cnchkxy(q, p), c.result);
  }
}

TEST_F(NeighbourChecks, DirectionsAreParallelInEitherSense) {
  struct Case {
    double angle;  // of v against u = (1, 0), radians
    int result;
  };
  const Case cases[] = {
      {0.0, 0}, {0.0009, 0}, {kPi, 0}, {kPi - 0.0009, 0}, {0.0011, 1}, {kPi / 2, 1}, {-0.0011, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const double u[2] = {1.0, 0.0};
    const double v[2] = {std::cos(c.angle), std::sin(c.angle)};
    EXPECT_EQ(C_fkcn1_cnchkvct(u, v), c.result);
  }
}

TEST_F(NeighbourChecks, FilletsBetweenPerpendicularLines) {
  // Centre (5, 5), radius 5; the lines y = 0 and x = 0 meet at the origin.
  struct Case {
    const char* what;
    double a0, a1;
    bool first_down;  // the first neighbour x = 0 runs down from the arc
    int type;
    double rx, ry;  // the reference of types 1 and 2
  };
  const Case cases[] = {
      {"a quarter", kPi, 3 * kPi / 2, false, 1, 5, 5},
      {"three quarters, leaving the first neighbour its own way", -kPi / 2, kPi, false, 2, 5, 5},
      {"three quarters against the first neighbour's way", -kPi / 2, kPi, true, 3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ElementPointer a = arc(5, 5, 5, c.a0, c.a1);
    const ElementPointer first = c.first_down ? line(0, 5, 0, -20) : line(0, 5, 0, 20);
    const ElementPointer second = line(5, 0, 20, 0);
    double ref[2] = {-1, -1};
    EXPECT_EQ(C_fkcn1_chkcnr(&a, &first, &second, ref), c.type);
    if (c.type == 3) {
      // Beyond the corner, r + 0.1 from it away from the centre.
      const double d = 5.0 + 0.1;
      EXPECT_NEAR(ref[0], -d / std::sqrt(2.0), 1e-9);
      EXPECT_NEAR(ref[1], -d / std::sqrt(2.0), 1e-9);
    } else {
      EXPECT_NEAR(ref[0], c.rx, 1e-12);
      EXPECT_NEAR(ref[1], c.ry, 1e-12);
    }
  }
}

TEST_F(NeighbourChecks, AFilletRoundTwoCirclesThatDoNotMeet) {
  // Circles of radius 5 centred 20 apart; a fillet enclosing both, its
  // centre on their middle line, touching each from outside of both.
  struct Case {
    double r;
    int type;
  };
  for (const Case c : {Case{16, 2}, Case{15, 1}, Case{20, 2}}) {
    SCOPED_TRACE(c.r);
    const double h = std::sqrt(std::max(0.0, (c.r - 5) * (c.r - 5) - 100.0));
    const double a0 = std::atan2(h, 10.0), a1 = kPi - a0;
    const ElementPointer a = arc(10, -h, c.r, a0, a1);
    const ElementPointer first = arc(0, 0, 5, 0, 2 * kPi), second = arc(20, 0, 5, 0, 2 * kPi);
    double ref[2];
    EXPECT_EQ(C_fkcn1_chkcnr(&a, &first, &second, ref), c.type);
    EXPECT_NEAR(ref[0], 10.0, 1e-12);
    EXPECT_NEAR(ref[1], -h, 1e-12);
  }
}

TEST_F(NeighbourChecks, AnArcWithoutEndPointsHasNoType) {
  const ElementPointer p = build->point(1, 1);
  const ElementPointer l1 = line(0, 0, 1, 0), l2 = line(0, 0, 0, 1);
  double ref[2] = {};
  EXPECT_EQ(C_fkcn1_chkcnr(&p, &l1, &l2, ref), -1);
}

}  // namespace
}  // namespace qz::test
