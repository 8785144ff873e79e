// Shortest distance between two stored elements near their picks.
#include <cmath>

#include "qz_tolerance.h"
#include "qzut4.h"
#include "support/geom_fixture.h"

namespace {

// Stores pairs of elements in a model, gives each a pick position, and checks the two end points,
// the distance and the status of C_geom_reldis. Lines, arcs and points have closed results
// compared to 1e-12, while curves are solved by a search and get a wider tolerance. The fixture
// sets the resolution to 0.001, from which that tolerance is derived.
class Reldis : public qz::test::GeomModel {
 protected:
  void SetUp() override {
    GeomModel::SetUp();
    UNITS.set_real(8, 0.001);
  }
};

TEST_F(Reldis, PairsOfElements) {
  const ElementPointer y0 = store_reals(2, 0, {0, 1, 0, 0, 10});
  // The normal (0, -1) with offset -4 is y = 4, and the direction (-1, 0) takes it from x = 10 to
  // x = 0. The result must not depend on which way a line runs.
  const ElementPointer y4 = store_reals(2, 0, {0, -1, -4, -10, 0});  // runs back
  const ElementPointer x0 = store_reals(2, 0, {1, 0, 0, -10, 10});
  // The stored span is the upper half only, yet the line and arc row expects (0, 7) on the lower
  // half: the end point is taken on the whole circle.
  const ElementPointer arc = store_reals(3, 0, {0, 10, 3, 0, qz::geom::kPi});
  const ElementPointer ring = store_reals(3, 0, {0, 10, 5, 0, 2 * qz::geom::kPi});
  const ElementPointer far_arc = store_reals(3, 0, {20, 10, 2, 0, qz::geom::kPi});
  const ElementPointer on_axis = store_reals(3, 0, {5, 0, 2, 0, 2 * qz::geom::kPi});  // y = 0 runs through it
  const ElementPointer pt = store_reals(1, 0, {6, 9});
  const ElementPointer ring_hair = store_reals(3, 0, {1e-12, 10, 5, 0, 2 * qz::geom::kPi});  // a hair off arc's centre
  const struct {
    const char* name;
    ElementPointer a, b;
    // The picks choose among possible answers. For two lines the first pick is dropped onto both,
    // so the crossing pair gives (3, 0), (0, 0) and 3, not the 0 of their intersection.
    double pa[2], pb[2];
    int status;
    double p1[2], p2[2];
    double value;
  } cases[] = {
      {"parallel lines", y0, y4, {3, 0}, {8, 4}, 0, {3, 0}, {3, 4}, 4},
      {"crossing lines", y0, x0, {3, 0}, {0, 2}, 0, {3, 0}, {0, 0}, 3},
      {"line and arc", y0, arc, {1, 0}, {1, 12}, 0, {0, 0}, {0, 7}, 7},
      {"arc and line", arc, y0, {1, 12}, {1, 0}, 0, {0, 7}, {0, 0}, 7},
      {"line through the centre: along the arc's pick", y0, on_axis, {5, 0}, {5, 2}, 0, {5, 0}, {5, 2}, 2},
      {"concentric arcs: along the first pick", arc, ring, {3, 10}, {3, 10}, 0, {3, 10}, {5, 10}, 2},
      {"centres a hair apart: still on the first pick's ray", arc, ring_hair, {3, 10}, {-3, 10}, 0, {3, 10},
       {5 + 1e-12, 10}, 2 + 1e-12},
      {"two arcs along their centres", arc, far_arc, {3, 10}, {18, 10}, 0, {3, 10}, {18, 10}, 15},
      {"pick at a concentric centre", arc, ring, {0, 10}, {0, 10}, 1, {9, 9}, {9, 9}, 0},
  };
  for (const auto& c : cases) {
    // The nines remain in the last row: a pick on the common centre gives no direction, so status
    // 1 comes back with both points unwritten.
    double p1[2] = {9, 9}, p2[2] = {9, 9}, value = -1;
    int st = -1;
    C_geom_reldis(&c.a, &c.b, c.pa, c.pb, &value, p1, p2, &st);
    EXPECT_EQ(st, c.status) << c.name;
    EXPECT_NEAR(p1[0], c.p1[0], 1e-12) << c.name;
    EXPECT_NEAR(p1[1], c.p1[1], 1e-12) << c.name;
    EXPECT_NEAR(p2[0], c.p2[0], 1e-12) << c.name;
    EXPECT_NEAR(p2[1], c.p2[1], 1e-12) << c.name;
    if (st == 0) {
      EXPECT_NEAR(value, c.value, 1e-12) << c.name;
    }
  }
  {
    // A point and a circle: the point, and the circle point toward it.
    double p1[2], p2[2], value = -1;
    int st = -1;
    const double pick[2] = {0, 0};
    C_geom_reldis(&pt, &ring, pick, pick, &value, p1, p2, &st);
    EXPECT_EQ(st, 0);
    // From the centre (0, 10) to the point is (6, -1), of length d = sqrt(37). The circle point is
    // the centre plus 5 * (6, -1) / d, and d - 5 is left as the distance.
    const double d = std::hypot(6.0, -1.0);
    EXPECT_EQ(p1[0], 6.0);
    EXPECT_NEAR(p2[0], 5 * 6 / d, 1e-12);
    EXPECT_NEAR(p2[1], 10 - 5 / d, 1e-12);
    EXPECT_NEAR(value, d - 5, 1e-12);
  }
  // This curve holds only its four range reals and no segment data, and is answered with 2, not
  // the 1 of an undefined direction.
  const ElementPointer curve = store_reals(15, 0, {1, 0, 1, 1});
  double p1[2], p2[2], value;
  int st = -1;
  const double pick[2] = {0, 0};
  C_geom_reldis(&curve, &y0, pick, pick, &value, p1, p2, &st);
  EXPECT_EQ(st, 2);
}

TEST_F(Reldis, CurvesMeetTheOtherElementAtTheirMutualFeet) {
  // x = 10t, y = 10t - 10t^2: its top (5, 2.5) is nearest to everything
  // straight above it.
  const ElementPointer hump = store_reals(15, 0, qz::test::hump_reals());
  const ElementPointer y5 = store_reals(2, 0, {0, 1, 5, -10, 20});
  const ElementPointer pt = store_reals(1, 0, {5, 10});
  const ElementPointer ring = store_reals(3, 0, {5, 10, 2, 0, 2 * qz::geom::kPi});
  // The search stops once a round moves less than a thousandth of the
  // resolution; its ends lie within a few such steps of the exact ones.
  const double tol = 20 * 1e-3 * qz::geom::resolution();
  const struct {
    const char* name;
    ElementPointer a, b;
    // The curve picks lie on the hump but away from its top, such as (2, 1.6) at t = 0.2, so the
    // search has to travel to reach t = 0.5.
    double pa[2], pb[2];
    double p1[2], p2[2];
    double value;
  } cases[] = {
      {"curve and line", hump, y5, {2, 1.6}, {0, 5}, {5, 2.5}, {5, 5}, 2.5},
      {"line and curve", y5, hump, {9, 5}, {8, 1.6}, {5, 5}, {5, 2.5}, 2.5},
      {"curve and point", hump, pt, {7, 2.1}, {5, 10}, {5, 2.5}, {5, 10}, 7.5},
      {"point and curve", pt, hump, {5, 10}, {7, 2.1}, {5, 10}, {5, 2.5}, 7.5},
      {"curve and circle", hump, ring, {3, 2.1}, {5, 8}, {5, 2.5}, {5, 8}, 5.5},
  };
  for (const auto& c : cases) {
    double p1[2] = {9, 9}, p2[2] = {9, 9}, value = -1;
    int st = -1;
    C_geom_reldis(&c.a, &c.b, c.pa, c.pb, &value, p1, p2, &st);
    // Stops here on failure, since the points would still hold their nines.
    ASSERT_EQ(st, 0) << c.name;
    EXPECT_NEAR(p1[0], c.p1[0], tol) << c.name;
    EXPECT_NEAR(p1[1], c.p1[1], tol) << c.name;
    EXPECT_NEAR(p2[0], c.p2[0], tol) << c.name;
    EXPECT_NEAR(p2[1], c.p2[1], tol) << c.name;
    EXPECT_NEAR(value, c.value, tol) << c.name;
  }
}

}  // namespace
